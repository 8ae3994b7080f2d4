import type { ProgressNode } from '../protocol';

// The model sends whole percentages; anything outside 0…100 is clamped so a
// stray value never draws a bar wider than its track.
export function ProgressWidget({ node }: { node: ProgressNode }) {
  const percent = Math.min(100, Math.max(0, Number.isFinite(node.percent) ? node.percent : 0));
  return (
    <div class="progress" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
      <div class="progress-bar" style={{ width: `${percent}%` }} />
    </div>
  );
}

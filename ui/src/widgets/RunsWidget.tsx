import type { RunsNode } from '../protocol';

// The colours come from the model as CSS colours; a run without one takes
// the surrounding text colour.
export function RunsWidget({ node }: { node: RunsNode }) {
  return (
    <span class="runs">
      {node.runs.map((run, index) => (
        <span key={index} style={run.color ? { color: run.color } : undefined}>{run.text}</span>
      ))}
    </span>
  );
}

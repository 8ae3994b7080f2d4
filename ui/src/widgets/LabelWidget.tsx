import type { LabelNode } from '../protocol';

export function LabelWidget({ node }: { node: LabelNode }) {
  return <span class="label">{node.text}</span>;
}

import type { SpacerNode } from '../protocol';

export function SpacerWidget({ node }: { node: SpacerNode }) {
  return <div class={`spacer${node.height === 'half' ? ' half' : ''}`} />;
}

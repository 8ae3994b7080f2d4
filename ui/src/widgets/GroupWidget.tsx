import type { GroupNode } from '../protocol';
import { Widget } from './Widget';

export function GroupWidget({ node }: { node: GroupNode }) {
  return (
    <div class={`group ${node.direction ?? 'row'}`}>
      {node.children.map((child, index) => (
        <Widget key={'id' in child && typeof child.id === 'string' ? child.id : `${index}`} node={child} />
      ))}
    </div>
  );
}

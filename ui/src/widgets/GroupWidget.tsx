import { useLayoutEffect, useRef } from 'preact/hooks';
import type { GroupNode } from '../protocol';
import { Widget } from './Widget';

export function GroupWidget({ node }: { node: GroupNode }) {
  const box = useRef<HTMLDivElement>(null);
  const count = node.children.length;
  // A message list shows its newest entry when it appears and when one is added.
  useLayoutEffect(() => {
    const element = box.current;
    if (node.scrollToEnd && element) {
      element.scrollTop = element.scrollHeight;
      element.lastElementChild?.scrollIntoView({ block: 'nearest' });
    }
  }, [node.scrollToEnd, count]);
  return (
    <div ref={box} class={`group ${node.direction ?? 'row'}${node.role ? ` ${node.role}` : ''}`} data-id={node.id}>
      {node.children.map((child, index) => (
        <Widget key={'id' in child && typeof child.id === 'string' ? child.id : `${index}`} node={child} />
      ))}
    </div>
  );
}

import { useOutbox } from '../context';
import type { PictureNode } from '../protocol';

export function PictureWidget({ node }: { node: PictureNode }) {
  const { send } = useOutbox();
  const id = node.id;
  return (
    <img
      class={`picture${id ? ' clickable' : ''}`}
      src={node.src}
      alt={node.alt ?? ''}
      width={node.width}
      height={node.height}
      draggable={false}
      data-id={id}
      onClick={id ? () => send({ type: 'click', id }) : undefined}
    />
  );
}

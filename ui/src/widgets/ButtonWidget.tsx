import { useOutbox } from '../context';
import type { ButtonNode } from '../protocol';

export function ButtonWidget({ node }: { node: ButtonNode }) {
  const { send } = useOutbox();
  return (
    <button
      class={`button ${node.style ?? 'default'}`}
      type="button"
      data-id={node.id}
      disabled={node.enabled === false}
      onClick={() => send({ type: 'click', id: node.id })}
    >
      {node.text}
    </button>
  );
}

import { useOutbox } from '../context';
import type { CheckboxNode } from '../protocol';

export function CheckboxWidget({ node }: { node: CheckboxNode }) {
  const { send } = useOutbox();
  return (
    <label class={`checkbox${node.enabled === false ? ' disabled' : ''}`}>
      <input
        type="checkbox"
        data-id={node.id}
        checked={node.checked}
        disabled={node.enabled === false}
        onChange={(event) => send({ type: 'check', id: node.id, value: (event.currentTarget as HTMLInputElement).checked })}
      />
      <span class="checkbox-box" aria-hidden="true" />
      {node.label && <span class="checkbox-label">{node.label}</span>}
    </label>
  );
}

import { useOutbox } from '../context';
import type { RadioNode } from '../protocol';

export function RadioWidget({ node }: { node: RadioNode }) {
  const { send } = useOutbox();
  return (
    <div class="radio-group" role="radiogroup" data-id={node.id}>
      {node.options.map((option, index) => (
        <label key={index} class={`radio${node.enabled === false ? ' disabled' : ''}`}>
          <input
            type="radio"
            name={node.id}
            checked={option.value === node.value}
            disabled={node.enabled === false}
            onChange={() => send({ type: 'select', id: node.id, value: option.value })}
          />
          <span>{option.text}</span>
        </label>
      ))}
    </div>
  );
}

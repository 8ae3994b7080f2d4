import type { ResultNode } from '../protocol';

// A read-only field: selectable so a value can be copied, never editable.
export function ResultWidget({ node }: { node: ResultNode }) {
  return (
    <span class={`result${node.error ? ' error' : ''}`}>
      {node.label && <span class="label">{node.label}</span>}
      <output class="result-value">{node.value}</output>
      {node.unit && <span class="result-unit">{node.unit}</span>}
    </span>
  );
}

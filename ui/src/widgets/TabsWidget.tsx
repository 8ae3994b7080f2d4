import { useOutbox } from '../context';
import type { TabsNode } from '../protocol';
import { Widget } from './Widget';

export function TabsWidget({ node }: { node: TabsNode }) {
  const { send } = useOutbox();
  return (
    <div class="tabs" data-id={node.id}>
      <div class="tab-strip" role="tablist">
        {node.tabs.map((tab, index) => (
          <button
            key={index}
            type="button"
            role="tab"
            class={`tab${tab.value === node.value ? ' current' : ''}`}
            aria-selected={tab.value === node.value}
            onClick={() => send({ type: 'select', id: node.id, value: tab.value })}
          >
            {tab.text}
          </button>
        ))}
      </div>
      <div class="tab-body">
        {node.children.map((child, index) => <Widget key={index} node={child} />)}
      </div>
    </div>
  );
}

import type { SectionNode, WidgetNode } from '../protocol';
import { RowView } from './RowView';
import { gridTemplate, placeRows } from './rowLayout';
import { Widget } from './Widget';

// Rows and results are laid on one grid per section; anything else (notes,
// charts, tables, spacers) takes the whole width between them.
function asRow(child: WidgetNode): WidgetNode[] | null {
  if (child.kind === 'row') return startsWithLabel(child.children) ? child.children : null;
  if (child.kind === 'result') return [child];
  return null;
}

export function SectionWidget({ node }: { node: SectionNode }) {
  const rowChildren = node.children.map(asRow);
  const { rows, slots } = placeRows(rowChildren.filter((row): row is WidgetNode[] => row !== null));
  let nextRow = 0;
  return (
    <section class="form-section">
      <header class="section-title">{node.title}</header>
      <div class="section-grid" style={{ gridTemplateColumns: gridTemplate(slots) }}>
        {node.children.map((child, index) =>
          rowChildren[index] ? (
            <RowView key={rowKey(child, index)} row={rows[nextRow++]} slots={slots} />
          ) : child.kind === 'row' ? (
            <div key={rowKey(child, index)} class="free-row">
              {child.children.map((item, position) => (
                <Widget key={'id' in item && typeof item.id === 'string' ? item.id : `${position}`} node={item} />
              ))}
            </div>
          ) : (
            <div key={rowKey(child, index)} class="grid-wide">
              <Widget node={child} />
            </div>
          ),
        )}
      </div>
    </section>
  );
}

function startsWithLabel(children: WidgetNode[]): boolean {
  return children.length > 0 && (children[0].kind === 'label' || children[0].kind === 'result');
}

// A stable key keeps a row's fields (and the focus in them) in place when
// rows above it appear or disappear.
function rowKey(node: WidgetNode, index: number): string {
  const id = firstId(node);
  return id ? `id:${id}` : `at:${index}:${node.kind}`;
}

function firstId(node: WidgetNode): string | null {
  if ('id' in node && typeof node.id === 'string') return node.id;
  if (node.kind === 'result') return `result:${node.label}:${node.unit ?? ''}`;
  if ('children' in node) {
    for (const child of node.children) {
      const id = firstId(child);
      if (id) return id;
    }
  }
  return null;
}

import type { TableCell, TableNode } from '../protocol';
import { ButtonWidget } from './ButtonWidget';
import { NumberWidget } from './NumberWidget';
import { RunsWidget } from './RunsWidget';

function CellContent({ cell }: { cell: TableCell }) {
  if (typeof cell === 'string') return <>{cell}</>;
  switch (cell.kind) {
    case 'runs': return <RunsWidget node={cell} />;
    case 'button': return <ButtonWidget node={cell} />;
    // The model may hand a count over as a number; the field edits text.
    case 'number': return <NumberWidget node={{ ...cell, value: String(cell.value ?? '') }} />;
    default: return null;
  }
}

// A cell that holds a field or a button is keyed by its id, so that a row
// deleted above it does not move the typing into another row's field.
function cellKey(cell: TableCell, position: number) {
  return typeof cell !== 'string' && 'id' in cell ? cell.id : `${position}`;
}

export function TableWidget({ node }: { node: TableNode }) {
  return (
    <div class="table-box">
      <table class="table">
        <thead>
          <tr>{node.columns.map((column, index) => <th key={index}>{column}</th>)}</tr>
        </thead>
        <tbody>
          {node.rows.map((row, index) => (
            <tr key={index}>
              {row.map((cell, position) => (
                <td key={cellKey(cell, position)} class={typeof cell === 'string' ? undefined : `cell-${cell.kind}`}>
                  <CellContent cell={cell} />
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

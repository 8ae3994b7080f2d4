import type { TableNode } from '../protocol';

export function TableWidget({ node }: { node: TableNode }) {
  return (
    <div class="table-box">
      <table class="table">
        <thead>
          <tr>{node.columns.map((column, index) => <th key={index}>{column}</th>)}</tr>
        </thead>
        <tbody>
          {node.rows.map((row, index) => (
            <tr key={index}>{row.map((cell, position) => <td key={position}>{cell}</td>)}</tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

import type { PlacedRow } from './rowLayout';
import { LabelWidget } from './LabelWidget';
import { Widget } from './Widget';

export function RowView({ row, slots }: { row: PlacedRow; slots: number }) {
  return (
    <div class="form-row">
      {row.segments.map((segment, index) => {
        const last = index === row.segments.length - 1;
        const labelColumn = segment.slot * 2 + 1;
        const controlsStart = segment.label ? labelColumn + 1 : labelColumn;
        const controlsEnd = last ? slots * 2 + 1 : row.segments[index + 1].slot * 2 + 1;
        return [
          segment.label && (
            <div
              key={`l${index}`}
              class={`grid-label${last && segment.items.length === 0 ? ' trailing' : ''}`}
              style={{ gridColumn: `${labelColumn}` }}
            >
              <LabelWidget node={segment.label} />
            </div>
          ),
          <div key={`c${index}`} class="grid-controls" style={{ gridColumn: `${controlsStart} / ${controlsEnd}` }}>
            {segment.items.map((item, position) => (
              <Widget key={'id' in item && typeof item.id === 'string' ? item.id : `${position}`} node={item} />
            ))}
          </div>,
        ];
      })}
    </div>
  );
}

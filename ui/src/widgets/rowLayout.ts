import type { LabelNode, ResultNode, WidgetNode } from '../protocol';

// A row of a form is read as segments: a label and the controls after it up
// to the next label. Segments are placed on the section's grid so that
// labels with the same `column` share a grid column in every row; the
// browser then sizes the columns, nothing is measured.
export interface Segment {
  label: LabelNode | null;
  items: WidgetNode[];
  slot: number; // 0-based pair of grid columns: label, controls
}

export interface PlacedRow {
  segments: Segment[];
}

function rawSegments(children: WidgetNode[]): { column: number | null; label: LabelNode | null; items: WidgetNode[] }[] {
  const segments: { column: number | null; label: LabelNode | null; items: WidgetNode[] }[] = [];
  for (const child of children) {
    if (child.kind === 'label') {
      segments.push({ column: child.column ?? null, label: child, items: [] });
    } else if (child.kind === 'result') {
      segments.push(...resultSegments(child));
    } else {
      if (segments.length === 0) segments.push({ column: null, label: null, items: [] });
      segments[segments.length - 1].items.push(child);
    }
  }
  return segments;
}

function resultSegments(result: ResultNode) {
  const label: LabelNode = { kind: 'label', text: result.label, column: result.column };
  return [{ column: result.column ?? null, label, items: [{ ...result, label: '' } as WidgetNode] }];
}

// Rows of one section, as the section's grid lays them out.
export function placeRows(rows: WidgetNode[][]): { rows: PlacedRow[]; slots: number } {
  const raw = rows.map(rawSegments);
  const columns = [...new Set(raw.flatMap((segments) => segments.flatMap((s) => (s.column === null ? [] : [s.column]))))].sort(
    (a, b) => a - b,
  );
  let slots = 1;
  const placed = raw.map((segments) => {
    let previous = -1;
    const out = segments.map((segment) => {
      let slot = segment.column === null ? previous + 1 : columns.indexOf(segment.column);
      // A label column that is out of order in this row still must not
      // overlap the segment before it.
      if (slot <= previous) slot = previous + 1;
      previous = slot;
      return { label: segment.label, items: segment.items, slot };
    });
    slots = Math.max(slots, previous + 1);
    return { segments: out };
  });
  return { rows: placed, slots };
}

export function gridTemplate(slots: number): string {
  const pairs = Array.from({ length: slots }, (_, i) => (i === slots - 1 ? 'max-content minmax(0, 1fr)' : 'max-content auto'));
  return pairs.join(' ');
}

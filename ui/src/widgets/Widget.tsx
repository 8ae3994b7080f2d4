import type { WidgetNode } from '../protocol';
import { ButtonWidget } from './ButtonWidget';
import { ChartWidget } from './ChartWidget';
import { CheckboxWidget } from './CheckboxWidget';
import { FormulaWidget } from './FormulaWidget';
import { GroupWidget } from './GroupWidget';
import { LabelWidget } from './LabelWidget';
import { NoteWidget } from './NoteWidget';
import { NumberWidget } from './NumberWidget';
import { PictureWidget } from './PictureWidget';
import { ProgressWidget } from './ProgressWidget';
import { RadioWidget } from './RadioWidget';
import { ResultWidget } from './ResultWidget';
import { SectionWidget } from './SectionWidget';
import { SelectWidget } from './SelectWidget';
import { SpacerWidget } from './SpacerWidget';
import { StepperWidget } from './StepperWidget';
import { TableWidget } from './TableWidget';
import { TabsWidget } from './TabsWidget';
import { TextWidget } from './TextWidget';
import { RowView } from './RowView';
import { RunsWidget } from './RunsWidget';
import { placeRows } from './rowLayout';

// One component per node kind; an unknown kind draws nothing rather than
// breaking the whole screen when the model is newer than the renderer.
export function Widget({ node }: { node: WidgetNode }) {
  switch (node.kind) {
    case 'section': return <SectionWidget node={node} />;
    case 'row': {
      // A row outside a section lines up only with itself.
      const { rows, slots } = placeRows([node.children]);
      return <div class="loose-row" style={{ gridTemplateColumns: `repeat(${slots}, max-content auto)` }}><RowView row={rows[0]} slots={slots} /></div>;
    }
    case 'group': return <GroupWidget node={node} />;
    case 'label': return <LabelWidget node={node} />;
    case 'number': return <NumberWidget node={node} />;
    case 'text': return <TextWidget node={node} />;
    case 'stepper': return <StepperWidget node={node} />;
    case 'select': return <SelectWidget node={node} />;
    case 'checkbox': return <CheckboxWidget node={node} />;
    case 'radio': return <RadioWidget node={node} />;
    case 'button': return <ButtonWidget node={node} />;
    case 'result': return <ResultWidget node={node} />;
    case 'note': return <NoteWidget node={node} />;
    case 'picture': return <PictureWidget node={node} />;
    case 'chart': return <ChartWidget node={node} />;
    case 'table': return <TableWidget node={node} />;
    case 'tabs': return <TabsWidget node={node} />;
    case 'formula': return <FormulaWidget node={node} />;
    case 'spacer': return <SpacerWidget node={node} />;
    case 'runs': return <RunsWidget node={node} />;
    case 'progress': return <ProgressWidget node={node} />;
    default: return null;
  }
}

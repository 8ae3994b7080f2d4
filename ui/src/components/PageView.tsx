import type { PageLike } from '../protocol';
import { Widget } from '../widgets/Widget';
import { SubPanel } from './SubPanel';
import { ToolFrame } from './ToolFrame';

export function PageView({ page }: { page: PageLike }) {
  if (page.kind === 'toolFrame') return <ToolFrame frame={page} />;
  if (page.kind === 'subPanel') return <SubPanel panel={page} />;
  return (
    <div class="page">
      <div class="page-scroll">
        {page.children.map((child, index) => (
          <Widget key={'id' in child && typeof child.id === 'string' ? child.id : `${index}`} node={child} />
        ))}
      </div>
    </div>
  );
}

import { useState } from 'preact/hooks';
import type { CurrentWork, PageLike, Toast, Work } from '../protocol';
import { PageView } from './PageView';
import { TitleBar } from './TitleBar';
import { ToastView } from './ToastView';

function CurrentPane({ current }: { current: CurrentWork }) {
  return (
    <div class={`work-pane current${current.animation ? ` enter-${current.animation}` : ''}`} data-tool={current.toolId}>
      <TitleBar title={current.title} showCopy={current.showCopy === true} />
      <PageView page={current.page} />
    </div>
  );
}

// The page that was current plays its way out once, then goes.
function LeavingPane({ title, page, animation }: { title: string; page: PageLike; animation: string }) {
  const [gone, setGone] = useState(false);
  if (gone) return null;
  return (
    <div class={`work-pane leaving leave-${animation}`} aria-hidden="true" inert onAnimationEnd={() => setGone(true)}>
      <TitleBar title={title} showCopy={false} />
      <PageView page={page} />
    </div>
  );
}

export function WorkArea({ work, toast }: { work: Work; toast: Toast | null }) {
  const animation = work.current?.animation ?? '';
  const leaving = work.leaving;
  const leavingTitle = leaving ? work.entries.find((entry) => entry.toolId === leaving.toolId)?.title ?? '' : '';
  return (
    <main class="work">
      {work.current ? (
        <CurrentPane key={`current-${work.current.toolId}`} current={work.current} />
      ) : (
        <div class="work-empty">
          <img src="/static/images/logo.png" alt="Hydrova" width={96} height={96} draggable={false} />
        </div>
      )}
      {leaving && animation && (
        <LeavingPane key={`leaving-${leaving.toolId}`} title={leavingTitle} page={leaving.page} animation={animation} />
      )}
      {toast && <ToastView toast={toast} />}
    </main>
  );
}

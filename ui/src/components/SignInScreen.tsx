import type { SignInRoot } from '../signInNodes';
import '../styles/signin.css';
import { DialogView } from './DialogView';
import { PageView } from './PageView';
import { ToastView } from './ToastView';

// The sign-in page fills the small window on its own: one card, with the
// agreement popup, toasts and dialogs over it.
export function SignInScreen({ root }: { root: SignInRoot }) {
  return (
    <div class="signin-screen">
      <div class="signin-card">
        <img class="signin-logo" src="/static/images/logo.png" alt="" draggable={false} />
        <h1 class="signin-title">{root.page.title}</h1>
        <PageView page={root.page} />
      </div>
      {root.panel && (
        <div class="panel-cover">
          <div class="panel signin-popup">
            {root.panel.title && <div class="panel-title">{root.panel.title}</div>}
            <PageView page={root.panel} />
          </div>
        </div>
      )}
      {root.toast && <ToastView toast={root.toast} />}
      {root.dialog && <DialogView dialog={root.dialog} />}
    </div>
  );
}

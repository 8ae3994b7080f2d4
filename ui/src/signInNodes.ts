// The sign-in screen of the view protocol: the root the model sends while
// nobody has signed in or skipped (docs/view-protocol.md).
import type { Dialog, PageNode, Toast } from './protocol';

export interface SignInRoot {
  kind: 'signIn';
  title: string;
  page: PageNode;
  panel: PageNode | null;
  toast: Toast | null;
  dialog: Dialog | null;
}

export function isSignInRoot(root: { kind: string }): root is SignInRoot {
  return root.kind === 'signIn';
}

import { useEffect, useMemo, useState } from 'preact/hooks';
import { OutboxContext } from './context';
import { applyEffect } from './effects';
import type { ModelMessage, WindowNode } from './protocol';
import type { Transport } from './transport/transport';
import { SignInScreen } from './components/SignInScreen';
import { WindowView } from './components/WindowView';
import { isSignInRoot, type SignInRoot } from './signInNodes';
import { useWindowEvents } from './hooks/useWindowEvents';

interface Shown {
  rev: number;
  root: WindowNode | SignInRoot | null;
}

// Holds nothing but the newest view: every screen comes from the model.
export function App({ transport }: { transport: Transport }) {
  const [shown, setShown] = useState<Shown>({ rev: 0, root: null });
  const send = transport.send.bind(transport);

  useEffect(() => {
    transport.start((message: ModelMessage) => {
      if (message.type === 'view') {
        setShown((old) => (message.rev > old.rev ? { rev: message.rev, root: message.root } : old));
      } else if (message.type === 'effect') {
        applyEffect(message, send);
      }
    });
  }, [transport]);

  useWindowEvents(transport);

  useEffect(() => {
    if (shown.root) document.title = shown.root.title;
  }, [shown.root?.title]);

  const outbox = useMemo(() => ({ send, rev: shown.rev }), [transport, shown.rev]);
  return (
    <OutboxContext.Provider value={outbox}>
      {shown.root === null ? (
        <div class="starting" />
      ) : isSignInRoot(shown.root) ? (
        <SignInScreen root={shown.root} />
      ) : shown.root.kind === 'window' ? (
        <WindowView window={shown.root} />
      ) : (
        <div class="starting" />
      )}
    </OutboxContext.Provider>
  );
}

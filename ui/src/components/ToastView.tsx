import type { Toast } from '../protocol';

// "offset" sits at the centre moved by the offsets, "absolute" at the offsets
// from the top left corner of its scope, "center" at the centre.
function placement(toast: Toast): Record<string, string> {
  const x = toast.offsetX ?? 0;
  const y = toast.offsetY ?? 0;
  switch (toast.position ?? 'offset') {
    case 'absolute':
      return { left: `${x}px`, top: `${y}px` };
    case 'center':
      return { left: '50%', top: '50%', transform: 'translate(-50%, -50%)' };
    default:
      return { left: '50%', top: '50%', transform: `translate(calc(-50% + ${x}px), calc(-50% + ${y}px))` };
  }
}

export function ToastView({ toast }: { toast: Toast }) {
  const loading = toast.icon === 'loading';
  return (
    <>
      {toast.mask && <div class="toast-mask" />}
      <div class={`toast${loading ? ' loading' : ''}`} role="status" aria-live="polite" style={placement(toast)}>
        {loading && <img class="toast-spinner" src="/static/images/loading.png" alt="" width={36} height={36} />}
        <span class="toast-title">{toast.title}</span>
      </div>
    </>
  );
}

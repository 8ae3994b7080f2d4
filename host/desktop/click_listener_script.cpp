#include "host/desktop/click_listener_script.h"

namespace hydrova::host {

std::string_view clickListenerScript() {
  // Registered on the window in the bubbling phase, so every handler of the
  // page has run and defaultPrevented tells whether one of them took the
  // click. The navigation has to be cancelled here, synchronously; the host
  // checks the same conditions again before it opens anything.
  return R"JS((() => {
  const OPENABLE = ['http:', 'https:', 'mailto:', 'tel:'];
  const schemeOf = (address) => {
    try {
      return new URL(address).protocol;
    } catch {
      return '';
    }
  };
  window.addEventListener('click', (event) => {
    if (event.button !== 0 || event.metaKey || event.altKey || event.defaultPrevented) return;
    const anchor = event.target instanceof Element ? event.target.closest('a') : null;
    if (!(anchor instanceof HTMLAnchorElement) || !anchor.hasAttribute('href') || !anchor.href) return;
    const target = anchor.getAttribute('target') || '';
    if (target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    if (!OPENABLE.includes(schemeOf(anchor.href))) return;
    const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.hydrovaLink;
    if (!channel) return;
    event.preventDefault();
    channel.postMessage(JSON.stringify({
      button: event.button, metaKey: event.metaKey, altKey: event.altKey,
      ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, defaultPrevented: false,
      onAnchor: true, href: anchor.href, target,
    }));
  });
})();)JS";
}

}  // namespace hydrova::host

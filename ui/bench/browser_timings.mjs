// Timing helper for bench/browser_mode_bench: reads one word per line on
// standard input and answers each with one line, the seconds it measured.
//   startup    from starting `hydrova --browser` to the first catalog drawn
//              in a page (a fresh profile each time, so the sign-in page
//              comes first and is skipped at once; the browser is warm)
//   calculate  from pressing 计 算 to the new results drawn in the page
// The browser starts once; what is measured is the application's part.
import { createInterface } from 'node:readline';
import { launchBrowser } from '../tests/support/browser.mjs';
import { skipSignIn, startBrowserMode } from '../tests/support/browser_mode.mjs';

const binary = process.argv[2];
const browser = await launchBrowser();

async function startup() {
  const hydrova = await startBrowserMode(binary);
  const page = await browser.newPage({ viewport: { width: 800, height: 738 } });
  await page.goto(hydrova.address);
  await skipSignIn(page);
  const seconds = (performance.now() - hydrova.started) / 1000;
  await page.close();
  await hydrova.stop();
  return seconds;
}

let calculating = null;
let flow = 10;

async function openCalculator() {
  const hydrova = await startBrowserMode(binary);
  const page = await browser.newPage({ viewport: { width: 800, height: 738 } });
  await page.goto(hydrova.address);
  await skipSignIn(page);
  await page.waitForSelector('[data-id="calc"]');
  for (const [id, value] of [['S_海澄威廉系数', '140'], ['S_管道计算内径_mm', '100']]) {
    await page.fill(`[data-id="${id}"]`, value);
  }
  return { hydrova, page };
}

// Clicks and watches inside the page, so the figure holds the model's
// round trip and the drawing, not the browser driver's own messaging.
async function calculate() {
  calculating ??= await openCalculator();
  const { page } = calculating;
  flow = flow >= 40 ? 10 : flow + 1;
  await page.fill('[data-id="S_流量_tmp"]', String(flow));
  await page.locator('[data-id="S_流量_tmp"]').blur();
  const expected = (flow / 1000 / (Math.PI * 0.05 * 0.05)).toFixed(2);
  const ms = await page.evaluate((expected) => new Promise((resolve) => {
    const velocity = () => [...document.querySelectorAll('.form-row')]
      .find((row) => row.querySelector('.grid-label')?.textContent.includes('平均流速'))
      ?.querySelector('.result-value')?.textContent;
    const started = performance.now();
    const observer = new MutationObserver(() => {
      if (velocity() === expected) {
        observer.disconnect();
        resolve(performance.now() - started);
      }
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    document.querySelector('[data-id="calc"]').click();
  }), expected);
  return ms / 1000;
}

const input = createInterface({ input: process.stdin });
for await (const line of input) {
  const word = line.trim();
  const seconds = word === 'startup' ? await startup() : word === 'calculate' ? await calculate() : NaN;
  process.stdout.write(`${seconds}\n`);
}
if (calculating) {
  await calculating.page.close();
  await calculating.hydrova.stop();
}
await browser.close();

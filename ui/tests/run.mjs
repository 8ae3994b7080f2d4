// Runs one page-test file with node's test runner, or reports the test as
// skipped (exit 77, ctest's SKIP_RETURN_CODE) when no chromium is installed.
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { findChromium } from './support/browser.mjs';

if (!findChromium()) {
  console.log('chromium not found: page tests skipped');
  process.exit(77);
}
const here = dirname(fileURLToPath(import.meta.url));
const result = spawnSync(process.execPath, ['--test', '--test-concurrency=1', join(here, process.argv[2])], { stdio: 'inherit' });
process.exit(result.status ?? 1);

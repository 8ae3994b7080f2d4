// Browser mode against a test-mode service: the fixture program prints the
// page address and the service's state folder (where its SMS outbox lives),
// and ends when its standard input closes.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

export async function startTestModeFixture(fixture, dist, profilePrefix) {
  const profile = mkdtempSync(join(tmpdir(), profilePrefix));
  const program = spawn(fixture, [profile, dist], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: program.stdout })[Symbol.asyncIterator]();
  const address = (await lines.next()).value;
  const stateDir = (await lines.next()).value;
  return {
    address,
    stateDir,
    async stop() {
      program.stdin.end();
      await new Promise((resolve) => (program.exitCode !== null ? resolve() : program.on('exit', resolve)));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

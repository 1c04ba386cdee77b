// Runs the browser tests (node --test over tests/web/*.test.mjs), or exits 77 with the reason
// where the machine cannot run them.   node tests/web/run.mjs [name...] [-name...]
import {spawnSync} from 'node:child_process';
import {readdirSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import {dirname, join} from 'node:path';
import {missing} from './browser.mjs';

const reason = missing();
if (reason) {
  console.log(`browser tests skipped: ${reason}`);
  process.exit(77);
}
const here = dirname(fileURLToPath(import.meta.url));
// Arguments pick test files by part of their name; "-name" leaves one out.
const args = process.argv.slice(2);
const only = args.filter((a) => !a.startsWith('-')), without = args.filter((a) => a.startsWith('-')).map((a) => a.slice(1));
const files = readdirSync(here).filter((f) => f.endsWith('.test.mjs') && (!only.length || only.some((o) => f.includes(o))) &&
  !without.some((w) => f.includes(w)));
const run = spawnSync(process.execPath, ['--test', '--test-concurrency=1', ...files.map((f) => join(here, f))], {stdio: 'inherit'});
process.exit(run.status ?? 1);

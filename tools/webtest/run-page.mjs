// run-page.mjs — opens the page in Debian's chromium (headless, software WebGL), waits until the
// game's run ends, and copies what it wrote out of the page: the screenshots of a scripted run
// and the writable folder (settings, photos), and lists the files it offered as downloads. Prints the page's log, the start-up and frame
// figures, and exits 1 when the run failed.
// Usage: node run-page.mjs URL OUT_DIR [--profile DIR] [--timeout SECONDS] [--screenshot PNG]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [url, outDir, ...rest] = process.argv.slice(2);
const option = (name, fallback) => {
  const at = rest.indexOf(name);
  return at >= 0 ? rest[at + 1] : fallback;
};
const profile = option('--profile', fs.mkdtempSync('/tmp/velorine-chromium-'));
const timeout = Number(option('--timeout', '600')) * 1000;
const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const context = await chromium.launchPersistentContext(profile, {
  executablePath,
  headless: true,
  viewport: { width: 768, height: 1363 },
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const page = context.pages()[0] || await context.newPage();
const log = [];
page.on('console', (message) => log.push(message.text()));
page.on('pageerror', (error) => log.push('page error: ' + error.message));
const opened = Date.now();
await page.goto(url);
let result;
try {
  await page.waitForFunction(() => window.Module && window.Module.velorineResult, null, { timeout, polling: 200 });
  // The last flush of the writable folder finishes in the background.
  await page.waitForFunction(() => !window.Module.velorineFlushBusy(), null, { timeout: 30000, polling: 100 });
  result = await page.evaluate(() => window.Module.velorineResult);
} catch (error) {
  log.push('the run did not end: ' + error.message);
  result = { status: 1, failures: 1 };
}
const figures = await page.evaluate(() => window.Module && window.Module.velorineFigures && window.Module.velorineFigures());
const offered = await page.evaluate(() => (window.Module && window.Module.velorineOffered) || []);
const files = await page.evaluate(() => {
  const FS = window.Module.FS, found = {};
  const walk = (folder) => {
    let names = [];
    try { names = FS.readdir(folder); } catch (e) { return; }
    for (const name of names) {
      if (name === '.' || name === '..') continue;
      const full = folder + name;
      if (FS.isDir(FS.stat(full).mode)) walk(full + '/');
      else found[full] = btoa(Array.from(FS.readFile(full), (b) => String.fromCharCode(b)).join(''));
    }
  };
  walk('/tmp/shots/');
  walk('/persistent/');
  return found;
});
for (const [name, data] of Object.entries(files)) {
  const target = path.join(outDir, name.replace(/^\/tmp\/shots\//, 'shots/').replace(/^\/persistent\//, 'writable/'));
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.writeFileSync(target, Buffer.from(data, 'base64'));
}
const screenshot = option('--screenshot', null);
if (screenshot) await page.screenshot({ path: screenshot });
await context.close();
fs.mkdirSync(outDir, { recursive: true });
fs.writeFileSync(path.join(outDir, 'page.log'), log.join('\n') + '\n');
console.log(JSON.stringify({ result, figures, offered, files: Object.keys(files).length, seconds: (Date.now() - opened) / 1000 }));
process.exit(result.status === 0 && result.failures === 0 ? 0 : 1);

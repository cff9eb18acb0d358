// compare.mjs — compares pictures pairwise in chromium's own decoder: for each pair, the share of
// pixels whose channels differ by more than CHANNEL (0-255) must stay under SHARE (0-1).
// Prints one line a pair; exits 1 when a pair differs more, or a picture is missing or differs in
// size. Usage: node compare.mjs CHANNEL SHARE A1.png B1.png [A2.png B2.png ...]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

const [channel, share, ...files] = process.argv.slice(2);
const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath, headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'] });
const page = await browser.newPage();
let failed = 0;
for (let i = 0; i + 1 < files.length; i += 2) {
  const [a, b] = [files[i], files[i + 1]];
  if (!fs.existsSync(a) || !fs.existsSync(b)) {
    console.log(`missing: ${fs.existsSync(a) ? b : a}`);
    ++failed;
    continue;
  }
  const urls = [a, b].map((file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64'));
  const result = await page.evaluate(async ([first, second, limit]) => {
    const load = (url) => new Promise((done, fail) => {
      const image = new Image();
      image.onload = () => done(image);
      image.onerror = fail;
      image.src = url;
    });
    const pixels = (image) => {
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height).data;
    };
    const [x, y] = [await load(first), await load(second)];
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    const [p, q] = [pixels(x), pixels(y)];
    let differing = 0, largest = 0;
    for (let at = 0; at < p.length; at += 4) {
      const d = Math.max(Math.abs(p[at] - q[at]), Math.abs(p[at + 1] - q[at + 1]), Math.abs(p[at + 2] - q[at + 2]));
      if (d > limit) ++differing;
      if (d > largest) largest = d;
    }
    return { share: differing / (p.length / 4), largest };
  }, [urls[0], urls[1], Number(channel)]);
  const ok = result.share !== undefined && result.share <= Number(share);
  if (!ok) ++failed;
  console.log(`${ok ? 'same' : 'DIFFERENT'}: ${a} ${b} ` +
              (result.size ? `sizes ${result.size}` : `${(result.share * 100).toFixed(3)}% of pixels beyond ${channel}, largest ${result.largest}`));
}
await browser.close();
process.exit(failed ? 1 : 0);

// The browser route of the web build, in Debian's headless Chromium:
//   node tests/web/route.mjs SITE OUT
// serves SITE, loads the page, waits for the logo and then the home screen
// (by reading the canvas's pixels), taps play, picks Iris, reaches her hub,
// opens the makeup, paints one rouge stroke on her cheek, reloads the page and
// finds the stroke and Iris again. Every step leaves a screenshot in OUT, and
// OUT/figures.json the page's timings. Exits 1 with the failing step named.
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
const out = resolve(process.argv[3] || join(here, '../../build-web/test-output'));
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
// How long one condition may take before the route fails (the software
// rasteriser on a loaded 2-core machine is slow; nothing waits this long when it works).
const conditionMs = Number(process.env.WEB_TEST_TIMEOUT_MS || 60000);
mkdirSync(out, { recursive: true });

// --- PNG decoding (8-bit RGB/RGBA, not interlaced: what Chromium writes) --------------

function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error('unexpected PNG form');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 3);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = cur[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; x++) for (let k = 0; k < 3; k++) px[(y * width + x) * 3 + k] = cur[x * channels + k];
    cur.copy(prev);
  }
  return { width, height, px };
}

// A frame of the canvas: colours at fractions of its width and height.
class Frame {
  constructor(png) { Object.assign(this, decodePng(png)); this.png = png; }
  at(fx, fy) {
    const x = Math.min(this.width - 1, Math.floor(fx * this.width)), y = Math.min(this.height - 1, Math.floor(fy * this.height));
    const i = (y * this.width + x) * 3;
    return { r: this.px[i], g: this.px[i + 1], b: this.px[i + 2] };
  }
  // Mean of (red - green) over a rectangle: rouge raises it on skin.
  redness(x0, y0, x1, y1) {
    let sum = 0, n = 0;
    for (let fy = y0; fy <= y1; fy += 0.004) for (let fx = x0; fx <= x1; fx += 0.004) { const c = this.at(fx, fy); sum += c.r - c.g; n++; }
    return sum / n;
  }
}

const near = (c, r, g, b, tol = 40) => Math.abs(c.r - r) <= tol && Math.abs(c.g - g) <= tol && Math.abs(c.b - b) <= tol;

// What each screen looks like at a few telling points.
const screens = {
  // Night-purple sky round the pink heart.
  logo: f => { const s = f.at(0.5, 0.08), h = f.at(0.5, 0.45); return s.b > s.g + 20 && s.r < 110 && s.g < 80 && h.r > 200 && h.g < 200; },
  // Lavender sky, green lawn, the pink play button.
  home: f => { const s = f.at(0.5, 0.02), p = f.at(0.62, 0.64), l = f.at(0.06, 0.7); return s.b > 200 && s.r > 180 && p.r > 200 && p.g < 140 && l.g > l.r; },
  // Four princesses on the steps: Iris's purple dress on the right, Ruby's red one behind.
  selection: f => { const i = f.at(0.8, 0.7), w = f.at(0.5, 0.03); return i.b > 150 && i.r < 190 && i.g < 130 && w.r > 200 && w.g > 120; },
  // The stand-in's full-screen advert: plain dark grey.
  advert: f => near(f.at(0.5, 0.25), 51, 48, 56, 16) && near(f.at(0.5, 0.75), 51, 48, 56, 16),
  // Her room under the banner: the banner's grey, Iris's purple hair in the portrait, the bathtub.
  hubIris: f => { const b = f.at(0.03, 0.04), h = f.at(0.78, 0.16), t = f.at(0.1, 0.7); return near(b, 236, 236, 236, 20) && h.b > 150 && h.r < 150 && h.g < 100 && t.r > 220 && t.g > 220 && t.b > 220; },
  // Iris at the mirror: purple hair, skin, the tools strip below.
  makeupIris: f => { const h = f.at(0.25, 0.35), s = f.at(0.5, 0.6), p = f.at(0.5, 0.97); return h.b > 150 && h.r < 150 && s.r > 200 && s.g > 170 && p.r > 220 && p.g > 180; },
};

// Where the stroke goes and where its colour shows (the brush paints above the finger).
const cheek = [0.32, 0.49, 0.38, 0.53];

async function freePort() {
  return new Promise((ok, fail) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => ok(p)); });
    s.on('error', fail);
  });
}

const server = { proc: null };
let browser = null;
let step = 0;
const figures = {};

async function main() {
  const port = await freePort();
  server.proc = spawn('python3', [join(here, '../../scripts/web-serve.py'), site, String(port)], { stdio: 'inherit' });
  const url = `http://127.0.0.1:${port}/`;
  // The server is up when it answers.
  for (let i = 0; ; i++) {
    try { if ((await fetch(url)).ok) break; } catch { /* not yet */ }
    if (i > 200) throw new Error('the server did not start');
    await new Promise(r => setTimeout(r, 50));
  }

  browser = await chromium.launch({
    executablePath: chromiumPath, headless: true,
    // WebGL on the software rasteriser; sound may start without a gesture.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
  const context = await browser.newContext({ viewport: { width: 540, height: 810 } });
  const page = await context.newPage();
  const logs = [];
  page.on('console', m => logs.push(m.text()));
  page.on('pageerror', e => logs.push('page error: ' + e.message));
  const canvas = page.locator('#canvas');

  const frame = async () => new Frame(await canvas.screenshot());
  // Waits, one animation frame at a time, until the canvas shows the screen.
  const waitFor = async (name, test = screens[name]) => {
    const until = Date.now() + conditionMs;
    for (;;) {
      const f = await frame();
      if (test(f)) return f;
      if (Date.now() > until) {
        writeFileSync(join(out, `failed-${name}.png`), f.png);
        throw new Error(`no ${name} screen (last frame in failed-${name}.png)\n` + logs.slice(-15).join('\n'));
      }
      await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    }
  };
  const shot = (name, f) => { const file = `${String(++step).padStart(2, '0')}-${name}.png`; writeFileSync(join(out, file), f.png); console.log(`web route: ${file}`); };
  const box = async () => canvas.boundingBox();
  const tap = async (fx, fy) => { const b = await box(); await page.mouse.click(b.x + fx * b.width, b.y + fy * b.height); };
  const frames = n => page.evaluate(k => new Promise(r => { const f = () => (--k <= 0 ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }), n);
  // Taps until the screen changes to one of `screensAfter` (a tap before the screen listens is lost).
  const tapUntil = async (fx, fy, names) => {
    const until = Date.now() + conditionMs;
    for (;;) {
      await tap(fx, fy);
      for (let i = 0; i < 30; i++) {
        const f = await frame();
        for (const n of names) if (screens[n](f)) return [n, f];
        await frames(2);
      }
      if (Date.now() > until) throw new Error(`tapping (${fx}, ${fy}) led to none of ${names.join(', ')}`);
    }
  };
  // Closes a full-screen advert with the Back key (Escape), then waits for the screen.
  const pastAdvert = async (name, seen) => {
    if (seen === 'advert') {
      shot('advert', await frame());
      await page.keyboard.press('Escape');
    }
    return waitFor(name);
  };
  // The whole pack must have arrived before the game takes touches.
  const packComplete = () => page.waitForFunction(() => window.Module && Module.webAssets && Module.webAssets.complete, null, { timeout: conditionMs });

  // 1. The first visit.
  await page.goto(url);
  shot('logo', await waitFor('logo'));
  shot('home', await waitFor('home'));
  await packComplete();
  figures.first = await page.evaluate(() => ({
    firstFrameMs: Module.firstFrameMs, firstPartMs: Module.webAssets.firstMs, firstPartBytes: Module.webAssets.firstBytes,
    packMs: Module.webAssets.completeMs, packBytes: Module.webAssets.total, files: Module.webAssets.files,
  }));

  let [seen] = await tapUntil(0.5, 0.67, ['selection']);
  shot('selection', await frame());
  // The first tap shows her name plate, the second chooses her.
  await tap(0.8, 0.55);
  await frames(20);
  [seen] = await tapUntil(0.8, 0.55, ['advert', 'hubIris']);
  const hub = await pastAdvert('hubIris', seen);
  shot('hub', hub);
  // Frame times on this screen: the loop step on the page's thread and the
  // time between animation frames (the draw through the software WebGL included).
  const frameFigures = async () => {
    await page.evaluate(() => { Module.webFrameTimes = []; });
    await frames(200);
    return page.evaluate(() => {
      const t = Module.webFrameTimes.slice(20);
      const med = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
      const p90 = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length * 0.9)]; };
      const step = t.map(e => e[1]), gap = t.slice(1).map((e, i) => e[0] - t[i][0]);
      return { frames: t.length, stepMedianMs: med(step), stepP90Ms: p90(step), intervalMedianMs: med(gap), intervalP90Ms: p90(gap) };
    });
  };
  if (process.env.WEB_FIGURES) figures.hub = await frameFigures();

  // The makeup sits on the vanity.
  [seen] = await tapUntil(0.45, 0.5, ['advert', 'makeupIris']);
  let f = await pastAdvert('makeupIris', seen);
  shot('makeup', f);
  // The tools strip's second page: the rouge brush; then a colour from its panel.
  const b = await box();
  const P = (fx, fy) => [b.x + fx * b.width, b.y + fy * b.height];
  // (Each waits for what it shows: a gesture before the strip listens is lost.)
  const until = Date.now() + conditionMs;
  const retry = async what => {
    if (Date.now() <= until) return;
    writeFileSync(join(out, 'failed-tools.png'), (await frame()).png);
    throw new Error('the makeup tools did not show ' + what + ' (last frame in failed-tools.png)');
  };
  const rougePot = f => { const c = f.at(0.64, 0.945), d = f.at(0.37, 0.945); return c.r > 200 && c.r - c.g > 60 && !(d.r > 200 && d.r - d.g > 60 && d.b < 150); };
  while (!rougePot(await frame())) {
    await retry('the rouge');
    await page.mouse.move(...P(0.85, 0.93));
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(...P(0.85 - 0.07 * i, 0.93));
    await page.mouse.up();
    await frames(30);
  }
  const colours = f => { const c = f.at(0.93, 0.56); return c.r > 200 && c.g < 120 && c.b < 150; };
  while (!colours(await frame())) {
    await retry('the rouge colours');
    await tap(0.37, 0.93);
    await frames(30);
  }
  f = await frame();
  const before = f.redness(...cheek);
  shot('rouge-panel', f);
  // Pick a colour, then one stroke: press, a zigzag over the cheek, release.
  // The stroke is saved when it ends; a colour tap the panel missed (it was
  // still sliding in) paints nothing and saves nothing, and is tried again.
  const saved = () => page.evaluate(() => {
    try { return FS.stat('/save/rougeBrush2.png').size > 0 && !Module.webStorage.busy; } catch { return false; }
  });
  for (let attempt = 0; ; attempt++) {
    if (Date.now() > until) throw new Error('no stroke was saved');
    await tap(0.93, 0.56);
    await frames(20);
    await page.mouse.move(...P(0.27, 0.57));
    await page.mouse.down();
    for (let k = 0; k < 6; k++) for (let i = 0; i <= 8; i++) {
      const t = (k % 2 ? 8 - i : i) / 8;
      await page.mouse.move(...P(0.27 + 0.15 * t, 0.55 + 0.012 * k + 0.01 * t));
    }
    await page.mouse.up();
    let ok = false;
    for (let i = 0; i < 40 && !(ok = await saved()); i++) await frames(2);
    if (ok) break;
  }
  f = await frame();
  const painted = f.redness(...cheek);
  shot('stroke', f);
  if (process.env.WEB_FIGURES) figures.makeupPainted = await frameFigures();
  if (!(painted > before + 15)) throw new Error(`the stroke does not show on the cheek (redness ${before.toFixed(1)} -> ${painted.toFixed(1)})`);

  // 2. After a reload: the same princess, the same stroke.
  await page.reload();
  shot('reload-logo', await waitFor('logo'));
  shot('reload-home', await waitFor('home'));
  await packComplete();
  figures.reload = await page.evaluate(() => ({ firstFrameMs: Module.firstFrameMs, packMs: Module.webAssets.completeMs }));
  [seen] = await tapUntil(0.5, 0.67, ['selection', 'advert', 'hubIris']);
  if (seen === 'selection') {
    shot('reload-selection', await frame());
    await tap(0.8, 0.55);
    await frames(20);
    [seen] = await tapUntil(0.8, 0.55, ['advert', 'hubIris']);
  }
  shot('reload-hub', await pastAdvert('hubIris', seen));
  [seen] = await tapUntil(0.45, 0.5, ['advert', 'makeupIris']);
  f = await pastAdvert('makeupIris', seen);
  await frames(30);
  f = await frame();
  const kept = f.redness(...cheek);
  shot('reload-makeup', f);
  if (!(kept > before + 15)) throw new Error(`the stroke is gone after the reload (redness ${before.toFixed(1)}, painted ${painted.toFixed(1)}, after reload ${kept.toFixed(1)})`);
  figures.redness = { before, painted, kept };
  writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`web route: passed (${step} screenshots in ${out})`);
}

main().then(() => 0, e => { console.error('web route FAILED: ' + (e && e.stack || e)); return 1; }).then(async code => {
  if (browser) await browser.close().catch(() => {});
  if (server.proc) server.proc.kill();
  process.exit(code);
});

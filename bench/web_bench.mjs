// The browser build's figures in headless Chromium on SwiftShader: how long the page takes to
// be ready and to show its first menu frame, and the frames per second of the first night at
// 1280x720 (animation frames not held to the display's rate, so the game's own speed shows).
//
//   node bench/web_bench.mjs SITE [SECONDS]     prints "ready S", "menu S", "night FPS"
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch } = await import(path.join(here, '../tests/web/browser.mjs'));
const { serve } = await import(path.join(here, '../tests/web/serve.mjs'));
const [site, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 5);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const { browser, context } = await launch({ extraArgs: ['--disable-gpu-vsync', '--disable-frame-rate-limit'] });
const page = await context.newPage();
let menuAt = 0;
page.on('console', (m) => {
  if (!menuAt && m.text().includes('"event":"scene","name":"MainMenu"')) menuAt = Date.now();
});

// Page load to the start button, then the click to the menu's first frame (the logo before it
// is part of the game).
let t0 = Date.now();
await page.goto(base + '?trace');
await page.waitForSelector('#start', { state: 'visible', timeout: 120000 });
const ready = (Date.now() - t0) / 1000;
t0 = Date.now();
await page.click('#start');
while (!menuAt) await page.waitForTimeout(10);
const menu = (menuAt - t0) / 1000;

// The first night straight from its scene, the first start's screens put away.
await page.goto(base + '?scene=FirstNight');
await page.waitForSelector('#start', { state: 'visible', timeout: 120000 });
await page.click('#start');
await page.waitForTimeout(1500);
for (const key of ['Enter', 'ArrowDown', 'Enter']) {  // the brightness, then the flashing warning
  await page.keyboard.down(key);
  await page.waitForTimeout(100);
  await page.keyboard.up(key);
  await page.waitForTimeout(1000);
}
await page.waitForTimeout(1500);
const fps = await page.evaluate((s) => new Promise((resolve) => {
  let frames = 0;
  const start = performance.now();
  const count = () => {
    frames++;
    if (performance.now() - start < s * 1000) requestAnimationFrame(count);
    else resolve(frames / ((performance.now() - start) / 1000));
  };
  requestAnimationFrame(count);
}), seconds);
console.log(`ready ${ready.toFixed(2)}`);
console.log(`menu ${menu.toFixed(2)}`);
console.log(`night ${fps.toFixed(1)}`);
await browser.close();
server.close();

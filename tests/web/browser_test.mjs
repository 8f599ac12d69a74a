// The browser build played in headless Chromium: the page loads without a console error, the
// game reaches its main menu, takes the keyboard through the first-start screens into a new
// game, draws the first night bright enough to see, walks when a key is held, pauses when the
// browser takes the pointer back, and finds the player's settings and checkpoint again after a
// reload.
//
//   node browser_test.mjs SITE PNG_CHECK OUT      (SITE: build/web/site; PNG_CHECK: the
//                                                  release build's tests/png_check)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { launch } from './browser.mjs';
import { serve } from './serve.mjs';

const [site, pngCheck, out] = process.argv.slice(2);
if (!site || !pngCheck || !out) {
  console.error('usage: node browser_test.mjs SITE PNG_CHECK OUT');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const home = '/home/web_user';
const frontendFile = `${home}/.config/drubos-hotel/frontend.json`;
const checkpointFile = `${home}/.local/state/drubos-hotel/checkpoint.json`;

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/?trace`;
const { browser, context } = await launch();
const page = await context.newPage();

const problems = [];
let trace = [];
page.on('console', (m) => {
  const text = m.text();
  if (m.type() === 'error') problems.push(`console error: ${text}`);
  if (text.startsWith('{"frame"')) {
    try { trace.push(JSON.parse(text)); } catch {}
  }
});
page.on('pageerror', (e) => problems.push(`page error: ${e.stack || e.message}`));

function fail(why) {
  throw new Error(why + (problems.length ? '\n' + problems.join('\n') : ''));
}
async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (problems.length) fail(`while waiting for ${what}`);
    if (await test()) return;
    await page.waitForTimeout(50);
  }
  fail(`${what} did not happen within ${seconds} s`);
}
const scene = (name) => trace.some((e) => e.event === 'scene' && e.name === name);
const step = (text) => console.log(`browser test: ${text}`);
// A key held for a few frames, as a hand presses it (the game reads keys once a frame).
async function tap(key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(100);
  await page.keyboard.up(key);
  await page.waitForTimeout(100);
}

async function openPage() {
  trace = [];
  await page.goto(url);
  await page.waitForSelector('#start', { state: 'visible', timeout: 120000 });
  const bar = await page.$eval('#bar > div', (e) => e.style.width);
  if (bar !== '100%') fail(`the loading bar stood at ${bar} when the game was ready`);
}
async function readStored(file) {
  return page.evaluate((f) => {
    try { return FS.readFile(f, { encoding: 'utf8' }); } catch { return null; }
  }, file);
}

try {
  await openPage();
  step('loaded, the bar full and the start button up');
  await page.click('#start');
  await until('the main menu', async () => scene('MainMenu'), 30);
  step('the main menu');
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, 'web-menu.png') });

  // The consent question refused, the intro skipped, the first start's brightness screen
  // confirmed, all by keyboard.
  await tap('ArrowRight');
  await tap('Enter');
  await page.waitForTimeout(300);
  await tap('KeyE');
  await until('the intro', async () => scene('StartAnimation'), 10);
  await page.waitForTimeout(500);
  await tap('Space');
  await until('the first night', async () => scene('FirstNight'), 10);
  await page.waitForTimeout(1000);
  await tap('Enter');
  await until('the brightness kept', async () => /"brightnessChosen": true/.test(await readStored(frontendFile) || ''), 5);
  // The warning about flashing lights that follows it, closed on its Done. The first arrow
  // only shows the focus (on the switch) unless the keys already held one, so the arrows go
  // down to the last row, the button, whichever it was: one arrow and Enter would turn the
  // switch instead when no focus came over from the brightness screen.
  await page.waitForTimeout(800);
  for (let i = 0; i < 3; ++i) await tap('ArrowDown');
  await tap('Enter');
  await until('the flashing warning seen', async () => /"flashWarningSeen": true/.test(await readStored(frontendFile) || ''), 5);
  if (!/"reduceFlashing": false/.test(await readStored(frontendFile) || ''))
    fail('the keys that closed the flashing warning turned its switch');
  step('a new game, in the first night');
  await page.waitForTimeout(1500);
  const shot = path.join(out, 'web-firstnight.png');
  await page.screenshot({ path: shot });
  try {
    step(execFileSync(pngCheck, ['median', shot, '20'], { encoding: 'utf8' }).trim());
  } catch (e) {
    fail(`the first night is too dark: ${(e.stdout || '').trim()}`);
  }

  // A held key walks: the footsteps start.
  const before = trace.length;
  await page.keyboard.down('KeyW');
  await page.waitForTimeout(1500);
  await page.keyboard.up('KeyW');
  const walked = trace.slice(before).some((e) => e.event === 'sound' && /step/i.test(e.object || ''));
  if (!walked) fail('holding W did not start the footsteps');
  step('W walks');

  // The canvas follows the window: a narrower, taller one (a phone turned) is drawn in full.
  await page.setViewportSize({ width: 600, height: 800 });
  await until('the canvas following the window', async () => {
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    return size[0] === 600 && size[1] === 800;
  }, 5);
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForTimeout(500);
  step('the canvas follows the window');

  // Play holds the pointer; the browser giving it back (on its Escape) pauses the game, so a
  // held W walks no more.
  if (!(await page.evaluate(() => document.pointerLockElement === Module.canvas)))
    fail('the pointer was not captured in play');
  await page.evaluate(() => Document.prototype.exitPointerLock.call(document));
  await page.waitForTimeout(500);
  const paused = trace.length;
  await page.keyboard.down('KeyW');
  await page.waitForTimeout(1000);
  await page.keyboard.up('KeyW');
  if (trace.slice(paused).some((e) => e.event === 'sound' && /step/i.test(e.object || '')))
    fail('the game went on after the pointer was released');
  step('the pointer captured in play; released, the game pauses');

  // The settings and the night reached survive a reload, kept in the browser's storage.
  await until('the checkpoint kept', async () => (await readStored(checkpointFile)) !== null, 5);
  await page.waitForTimeout(1000);  // the copy to IndexedDB runs after the write
  await openPage();
  const settings = await readStored(frontendFile);
  if (!/"brightnessChosen": true/.test(settings || '')) fail(`after a reload the settings read ${settings}`);
  if ((await readStored(checkpointFile)) === null) fail('after a reload the checkpoint is gone');
  step('the settings and the checkpoint came back after a reload');
  if (problems.length) fail('the page reported problems');
  step('passed');
} catch (e) {
  await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
  console.error(`browser test failed: ${e.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}

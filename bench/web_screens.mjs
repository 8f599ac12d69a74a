// The browser build's pictures for the docs, shot in headless Chromium: the main menu and the
// first night at 1280x720, and the first night on a phone held upright (390x844 points, two
// pixels a point, touch), with its on-screen controls.
//
//   node bench/web_screens.mjs SITE OUT_DIR     writes web-menu.png, web-firstnight.png and
//                                               web-phone-portrait.png
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch } = await import(path.join(here, '../tests/web/browser.mjs'));
const { serve } = await import(path.join(here, '../tests/web/serve.mjs'));
const [site, out] = process.argv.slice(2);
const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;

async function shoot(options, steps) {
  const { browser, context } = await launch(options);
  const page = await context.newPage();
  const scenes = [];
  page.on('console', (m) => {
    const e = /"event":"scene","name":"(\w+)"/.exec(m.text());
    if (e) scenes.push(e[1]);
  });
  const key = async (k) => {
    await page.keyboard.down(k);
    await page.waitForTimeout(100);
    await page.keyboard.up(k);
    await page.waitForTimeout(200);
  };
  // The first start's two screens: the brightness as it is, then the flashing warning read.
  const firstScreens = async () => {
    const stored = () => page.evaluate(() => {
      try { return FS.readFile('/home/web_user/.config/drubos-hotel/frontend.json', { encoding: 'utf8' }); } catch { return ''; }
    });
    await key('Enter');
    for (let i = 0; i < 100 && !/"brightnessChosen": true/.test(await stored()); ++i) await page.waitForTimeout(50);
    await page.waitForTimeout(800);
    await key('ArrowDown');
    await key('Enter');
    for (let i = 0; i < 100 && !/"flashWarningSeen": true/.test(await stored()); ++i) await page.waitForTimeout(50);
  };
  const until = async (name) => {
    for (let i = 0; i < 600 && !scenes.includes(name); ++i) await page.waitForTimeout(50);
  };
  await page.goto(base + '?trace');
  await page.waitForSelector('#start', { state: 'visible', timeout: 120000 });
  await steps(page, key, until, firstScreens);
  await browser.close();
}

// From the main menu to the first night's start; `atMenu` runs once the advert question is
// answered, before the new game starts.
const intoTheNight = async (page, key, until, firstScreens, atMenu = async () => {}) => {
  await until('MainMenu');
  await page.waitForTimeout(600);
  await key('ArrowRight');
  await key('Enter');  // no to the advert question
  await atMenu();
  await key('KeyE');
  await until('StartAnimation');
  await page.waitForTimeout(500);
  await key('Space');
  await until('FirstNight');
  await page.waitForTimeout(1000);
  await firstScreens();
  await page.waitForTimeout(1500);
};

await shoot({}, async (page, key, until, firstScreens) => {
  await page.click('#start');
  await intoTheNight(page, key, until, firstScreens, async () => {
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(out, 'web-menu.png') });
  });
  await page.screenshot({ path: path.join(out, 'web-firstnight.png') });
});

await shoot({ width: 390, height: 844, mobile: true, scale: 2 }, async (page, key, until, firstScreens) => {
  await page.tap('#start');
  await intoTheNight(page, key, until, firstScreens);
  // A finger on the screen brings up the touch controls.
  await page.touchscreen.tap(195, 600);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(out, 'web-phone-portrait.png') });
});
server.close();

// Headless Chromium for the browser test and the benchmark: Debian's chromium (or CHROMIUM),
// WebGL 2 on SwiftShader, no network beyond 127.0.0.1, the sandbox off only for root (Chromium
// refuses to start as root with it).
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
}

// playwright-core from the folder npm installed it in (NODE_MODULES, else beside this file).
export function playwright() {
  const base = process.env.NODE_MODULES || path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules');
  return createRequire(path.join(base, 'x.js'))('playwright-core');
}

export async function launch({ width = 1280, height = 720, mobile = false, scale = 1, extraArgs = [] } = {}) {
  const { chromium } = playwright();
  const root = process.getuid?.() === 0;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !root,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--disable-quic', ...extraArgs],
  });
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile,
  });
  return { browser, context };
}

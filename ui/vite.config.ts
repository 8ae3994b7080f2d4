import { defineConfig } from 'vite';

// The desktop host serves exactly one style sheet and one module script from
// its asset table, so everything is bundled into a single chunk.
export default defineConfig({
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    cssCodeSplit: false,
    modulePreload: false,
    target: 'es2020',
    rolldownOptions: { output: { codeSplitting: false } },
  },
});

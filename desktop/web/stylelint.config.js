// The page's stylesheets held to the custom properties it defines (scripts/custom-properties.mjs): a
// var() of a name defined nowhere, without a fallback, is refused. A comment disables nothing.
import { definedIn, pageFiles } from './scripts/custom-properties.mjs';

const customProperties = Object.fromEntries([...definedIn(pageFiles())].map((name) => [name, {}]));

export default {
  ignoreDisables: true,
  plugins: ['stylelint-value-no-unknown-custom-properties'],
  overrides: [{ files: ['**/*.svelte', '**/*.html'], customSyntax: 'postcss-html' }],
  rules: { 'csstools/value-no-unknown-custom-properties': [true, { importFrom: [{ customProperties }] }] },
};

// The page's types held by the linter: no `any` written or let in, no comment that silences the
// compiler, no cast that takes a value past its type.
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import svelte from 'eslint-plugin-svelte';
import globals from 'globals';
import ts from 'typescript-eslint';
import svelteConfig from './svelte.config.js';

// A cast (`as` but `as const`, `<T>`, a non-null `!`) and the bridge's calls, whose methods, parameters
// and answers the request map (src/lib/requests.ts) types.
const cast = ":matches(TSAsExpression:not([typeAnnotation.typeName.name='const']), TSTypeAssertion, TSNonNullExpression)";
const bridgeCall = "CallExpression:matches([callee.name=/^(call|send)$/], [callee.property.name=/^(call|send|callText|callTagged)$/])";
const past = 'takes a call past the request map (src/lib/requests.ts): give the map\'s method and parameters, read the answer as its type';
const doubleCast = { selector: 'TSAsExpression > TSAsExpression', message: 'A cast through another (`as unknown as …`) makes a value over into any type: narrow it instead.' };
const castRules = [
  { selector: `${bridgeCall} ${cast}`, message: `A cast in a call of the bridge ${past}.` },
  { selector: `${cast} > ${bridgeCall}, ${cast} > AwaitExpression > ${bridgeCall}`, message: `A cast of a call's answer ${past}.` },
  // A callback of the answer's promise, chained on the call or on a callback of it.
  {
    selector: ['callee.object', 'callee.object.callee.object'].map((on) => `CallExpression[callee.property.name=/^(then|catch|finally)$/]`
      + `:matches([${on}.callee.name=/^(call|send)$/], [${on}.callee.property.name=/^(call|callText|callTagged)$/]) > :function ${cast}`).join(', '),
    message: `A cast in an answer's callback ${past}.`,
  },
  {
    selector: ":matches(TSAsExpression, TSTypeAssertion)[typeAnnotation.typeName.name='TypeSize']",
    message: 'A cast gets a size past the type scale (look/typeScale.ts): write a step of the scale.',
  },
];

export default ts.config(
  { ignores: ['.svelte-kit/', 'build/', 'node_modules/', 'static/'] },
  {
    files: ['**/*.ts', '**/*.js', '**/*.mjs', '**/*.svelte'],
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
      parser: ts.parser,
      parserOptions: {
        // The page's sources by its own tsconfig, the check scripts by theirs; the few files outside
        // either (the development relay, the configuration) by the scripts' options.
        projectService: { allowDefaultProject: ['*.js', 'relay/relay.mjs'], defaultProject: 'scripts/tsconfig.json' },
        extraFileExtensions: ['.svelte'],
        tsconfigRootDir: dirname(fileURLToPath(import.meta.url)),
      },
    },
    plugins: { '@typescript-eslint': ts.plugin },
    linterOptions: { noInlineConfig: true, reportUnusedDisableDirectives: 'error' },
    rules: {
      '@typescript-eslint/no-explicit-any': 'error',
      '@typescript-eslint/ban-ts-comment': ['error', {
        'ts-ignore': true, 'ts-nocheck': true, 'ts-check': false,
        'ts-expect-error': 'allow-with-description', minimumDescriptionLength: 10,
      }],
      '@typescript-eslint/no-unsafe-call': 'error',
      '@typescript-eslint/no-unsafe-member-access': 'error',
      '@typescript-eslint/no-unsafe-argument': 'error',
      '@typescript-eslint/no-unsafe-assignment': 'error',
      '@typescript-eslint/no-unsafe-return': 'error',
      '@typescript-eslint/no-unnecessary-type-assertion': 'error',
      '@typescript-eslint/consistent-type-assertions': ['error', { assertionStyle: 'as' }],
      'no-restricted-syntax': ['error', ...castRules, doubleCast],
    },
  },
  // A cast that narrows a value's type, wherever it stands: its type is proven instead, by a check or
  // a guard. Not in the tests, whose stand-in for a browser object is made over from a plain one.
  {
    files: ['**/*.ts', '**/*.js', '**/*.mjs', '**/*.svelte'],
    ignores: ['**/*.test.ts'],
    rules: { '@typescript-eslint/no-unsafe-type-assertion': 'error' },
  },
  // A test's stand-in for a browser object is made over from a plain one: there the casts refused
  // are those of the bridge's calls and answers.
  { files: ['**/*.test.ts'], rules: { 'no-restricted-syntax': ['error', ...castRules] } },
  // Svelte's parser for components and rune modules, with TypeScript's inside.
  ...svelte.configs.base,
  {
    files: ['**/*.svelte', '**/*.svelte.ts', '**/*.svelte.js'],
    languageOptions: { parserOptions: { parser: ts.parser, svelteConfig } },
  },
  // A comment in markup silences nothing either: the rule that reads `<!-- eslint-disable -->` is off.
  { files: ['**/*.svelte'], rules: { 'svelte/comment-directive': 'off' } },
);

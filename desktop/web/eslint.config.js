// The page's types held by the linter: no `any` written or let in, no comment that silences the
// compiler, no cast that takes a value past its type. Every ending a script of the page can have is
// read; the build (vite.config.ts, scripts/page-sources.mjs) refuses a module outside this folder or
// of another ending, so that nothing it reads goes unlinted.
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import svelte from 'eslint-plugin-svelte';
import globals from 'globals';
import ts from 'typescript-eslint';
import { endings } from './scripts/page-sources.mjs';
import svelteConfig from './svelte.config.js';

// A cast (`as` but `as const`, `<T>`, a non-null `!`) and the bridge's calls, whose methods, parameters
// and answers the request map (src/lib/requests.ts) types.
const cast = ":matches(TSAsExpression:not([typeAnnotation.typeName.name='const']), TSTypeAssertion, TSNonNullExpression)";
const bridgeCall = "CallExpression:matches([callee.name=/^(call|send)$/], [callee.property.name=/^(call|send|callText|callTagged)$/])";
const past = 'takes a call past the request map (src/lib/requests.ts): give the map\'s method and parameters, read the answer as its type';
const doubleCast = { selector: 'TSAsExpression > TSAsExpression', message: 'A cast through another (`as unknown as …`) makes a value over into any type: narrow it instead.' };
// Text parsed into a value comes as `any`, which a generic (`then`, `Object.assign`, `map`) passes on into
// a typed parameter unseen: only the modules that check what they parse may parse.
const parsed = 'comes as any, which a generic passes on into a typed value: read answers through the bridge (src/lib/bridge.ts) or the views (src/lib/views.ts), which check them';
// JSON is read as JSON.stringify alone, and a body's json under no name: an alias (`const { parse } = JSON`,
// `JSON['parse']`, `globalThis.JSON.parse`, `r['json']()`) reaches the parse as well as its own name does.
const jsonObject = "MemberExpression:matches([computed=false][property.name='JSON'], [computed=true][property.value='JSON'])";
const jsonName = "Identifier[name='JSON']:not(MemberExpression[computed=false] > .property, Property[computed=false] > .key, "
  + 'PropertyDefinition[computed=false] > .key, MethodDefinition[computed=false] > .key, TSPropertySignature[computed=false] > .key)';
const stringified = "MemberExpression[computed=false][property.name='stringify'] > .object";
const bodyJson = "MemberExpression:matches([computed=false][property.name='json'], [computed=true][property.value='json'], "
  + "[computed=true][property.quasis.0.value.cooked='json'])";
const parseRules = [
  { selector: `:matches(${jsonName}, ${jsonObject}):not(${stringified})`, message: `JSON.parse's value ${parsed}. JSON is read only as JSON.stringify.` },
  { selector: `${bodyJson}:not(CallExpression[arguments.length>0] > .callee)`, message: `A body read by .json() ${parsed}.` },
  { selector: "ObjectPattern > Property:matches([key.name='json'], [key.value='json'])", message: `A body read by .json() ${parsed}.` },
];
// The modules that parse text and check what it holds before any of it is typed: the page's socket, its
// views, the check scripts' reader of the server's list.
const checking = ['src/lib/bridge.ts', 'src/lib/views.ts', 'scripts/server-list.mjs'];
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

// Every ending of a script: the build refuses any other (scripts/page-sources.mjs).
const scripts = endings.map((ending) => `**/*${ending}`);

export default ts.config(
  { ignores: ['.svelte-kit/', 'build/', 'node_modules/', 'static/'] },
  {
    files: scripts,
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
      // A `Function` takes any arguments and answers any, called or passed on.
      '@typescript-eslint/no-unsafe-function-type': 'error',
      'no-restricted-syntax': ['error', ...castRules, doubleCast, ...parseRules],
    },
  },
  { files: checking, rules: { 'no-restricted-syntax': ['error', ...castRules, doubleCast] } },
  // A cast that narrows a value's type, wherever it stands: its type is proven instead, by a check or
  // a guard. Not in the tests, whose stand-in for a browser object is made over from a plain one.
  {
    files: scripts,
    ignores: ['**/*.test.ts'],
    rules: { '@typescript-eslint/no-unsafe-type-assertion': 'error' },
  },
  // A test's stand-in for a browser object is made over from a plain one: there the casts refused
  // are those of the bridge's calls and answers. What a test parses it compares with what it expects.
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

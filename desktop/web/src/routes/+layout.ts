// The page is drawn wholly in the web view: prerendered as an empty shell, no server rendering.
export const prerender = true;
export const ssr = false;

// The server's view of this step block, as the page reads it.
export interface CountriesStepView {
  [field: string]: unknown;
}

import { mount } from 'svelte';
import Mount from './Mount.svelte';

mount(Mount, { target: document.getElementById('mount') });

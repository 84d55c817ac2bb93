// The page's files served on 127.0.0.1, on a port of the system's choosing, by the
// server `make serve-web` runs (scripts/serve-web.mjs): what the tests see is what a
// school serves. `requests` lists every address asked for; `stop` closes the server and
// every connection, so that nothing answers.
import {serve as serveSite} from '../../../scripts/serve-web.mjs';

export async function serve(site) {
  const requests = [];
  const server = await serveSite(site, {requests});
  return {...server, requests};
}

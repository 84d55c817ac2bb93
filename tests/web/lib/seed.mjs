// Seeds for what a run leaves to chance, each printed with the variable that replays it:
// the game's own draw of sides (passed to the page as `?seed=`) and a test's random
// choices (its moments, its soak).
import {randomBytes} from 'node:crypto';

const LIMIT = 1n << 64n;

// The seed `variable` holds (decimal, 64 bits), or a fresh one; printed either way.
export function seedFrom(variable, what) {
  const given = process.env[variable];
  let seed;
  if (given !== undefined && given !== '') {
    if (!/^[0-9]+$/.test(given) || BigInt(given) >= LIMIT) {
      throw new Error(`${variable}=${given}: not a decimal seed of 64 bits`);
    }
    seed = BigInt(given);
  } else {
    seed = randomBytes(8).readBigUInt64BE();
  }
  console.log(`${what} seed ${seed} (replay with ${variable}=${seed})`);
  return seed;
}

// SplitMix64: a small generator whose whole state is the seed, so that a seed replays
// every choice made from it.
export class Random {
  constructor(seed) {
    this.state = BigInt.asUintN(64, BigInt(seed));
  }

  next64() {
    this.state = BigInt.asUintN(64, this.state + 0x9e3779b97f4a7c15n);
    let z = this.state;
    z = BigInt.asUintN(64, (z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n);
    z = BigInt.asUintN(64, (z ^ (z >> 27n)) * 0x94d049bb133111ebn);
    return z ^ (z >> 31n);
  }

  // A whole number from `low` to `high`, both included.
  between(low, high) {
    return low + Number(this.next64() % BigInt(high - low + 1));
  }

  // A number in [low, high).
  real(low, high) {
    return low + (high - low) * Number(this.next64() >> 11n) / 2 ** 53;
  }

  pick(list) {
    return list[this.between(0, list.length - 1)];
  }
}

// The first outputs of mt19937_64 from `seed`, the engine the program draws from (as
// the C++ standard library defines it: state of 312 words, tempered output).
export function mt19937_64(seed, count) {
  const n = 312, m = 156;
  const upper = 0xffffffff80000000n, lower = 0x7fffffffn;
  const mt = new Array(n);
  mt[0] = BigInt.asUintN(64, BigInt(seed));
  for (let i = 1; i < n; ++i) {
    mt[i] = BigInt.asUintN(64, 6364136223846793005n * (mt[i - 1] ^ (mt[i - 1] >> 62n)) + BigInt(i));
  }
  let index = n;
  const out = [];
  while (out.length < count) {
    if (index >= n) {
      for (let i = 0; i < n; ++i) {
        const x = (mt[i] & upper) | (mt[(i + 1) % n] & lower);
        let xa = x >> 1n;
        if (x & 1n) xa ^= 0xb5026f5aa96619e9n;
        mt[i] = mt[(i + m) % n] ^ xa;
      }
      index = 0;
    }
    let y = mt[index++];
    y ^= (y >> 29n) & 0x5555555555555555n;
    y ^= (y << 17n) & 0x71d67fffeda60000n;
    y ^= (y << 37n) & 0xfff7eee000000000n;
    y ^= y >> 43n;
    out.push(BigInt.asUintN(64, y));
  }
  return out;
}

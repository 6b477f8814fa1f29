// Prints the new moons and the principal solar terms (the Sun at an
// ecliptic longitude of a multiple of 30 degrees) of the solar years FROM to
// TO, in UTC, from the astronomy-engine package: the accurate times that
// tools/gen_lunar_years.cpp checks its lunar months against. Used at
// generation time only:
//
//   npm install --prefix /tmp/lunar astronomy-engine@2.1.19
//   NODE_PATH=/tmp/lunar/node_modules node tools/new_moons.js 2050 2102 > /tmp/new_moons.txt
//
// Lines: "N <time>" for a new moon, "T <time> <longitude>" for a term; the
// times as ISO 8601 with milliseconds.
'use strict';
const Astronomy = require('astronomy-engine');

const [from, to] = process.argv.slice(2).map(Number);
if (!Number.isInteger(from) || !Number.isInteger(to) || from > to) {
  console.error('usage: node tools/new_moons.js FROM_YEAR TO_YEAR');
  process.exit(1);
}
const start = new Date(Date.UTC(from, 0, 1));
const end = new Date(Date.UTC(to + 1, 0, 1));

for (let t = Astronomy.MakeTime(start); ;) {
  const newMoon = Astronomy.SearchMoonPhase(0, t, 40);
  if (newMoon.date >= end) break;
  console.log(`N ${newMoon.date.toISOString()}`);
  t = newMoon.AddDays(20);
}

// The Sun moves some 30 degrees a month from the March equinox on; each term
// is searched in a window of ten days around where that puts it.
const kDaysPerTerm = 365.2422 / 12;
for (let year = from - 1; year <= to; ++year) {
  const equinox = Astronomy.MakeTime(new Date(Date.UTC(year, 2, 20)));
  for (let k = 0; k < 12; ++k) {
    const term = Astronomy.SearchSunLongitude(30 * k, equinox.AddDays(k * kDaysPerTerm - 5), 10);
    if (term.date >= start && term.date < end) console.log(`T ${term.date.toISOString()} ${30 * k}`);
  }
}

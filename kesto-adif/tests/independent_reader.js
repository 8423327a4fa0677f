// Parses an ADI file with the npm package adif-parser-ts, a reader written
// apart from KESTO, and prints what it found, one field a line:
//   H <tab> name <tab> value          a header field
//   R <tab> record <tab> name <tab> value
// Usage: node independent_reader.js PACKAGE_PREFIX FILE
'use strict';
const fs = require('fs');
const path = require('path');
const { AdifParser } = require(path.join(process.argv[2], 'node_modules', 'adif-parser-ts'));

// ADI lengths count bytes; read as Latin-1 so that one byte is one character.
const parsed = AdifParser.parseAdi(fs.readFileSync(process.argv[3], 'latin1'));
const clean = (v) => String(v).replace(/[\t\r\n\\]/g, (c) => '\\x' + c.charCodeAt(0).toString(16));
const out = [];
for (const [name, value] of Object.entries(parsed.header || {})) out.push(`H\t${name}\t${clean(value)}`);
(parsed.records || []).forEach((record, i) => {
  for (const [name, value] of Object.entries(record)) out.push(`R\t${i}\t${name}\t${clean(value)}`);
});
process.stdout.write(out.join('\n') + '\n');

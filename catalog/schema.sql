-- The delivered empty catalogue: its seven tables and the rows of the two
-- tables that no program writes. Keys stay undeclared (the writers keep them);
-- the indexes only speed the identity look-ups.
CREATE TABLE hvFixture (
  nID INTEGER PRIMARY KEY AUTOINCREMENT,
  nCompetitor INTEGER CHECK (nCompetitor BETWEEN -32768 AND 32767),
  cType TEXT COLLATE NOCASE CHECK (length(cType) <= 25),
  cProtector TEXT COLLATE NOCASE CHECK (length(cProtector) <= 25),
  cReflector TEXT COLLATE NOCASE CHECK (length(cReflector) <= 25),
  cSource TEXT COLLATE NOCASE CHECK (length(cSource) <= 15),
  nWattage INTEGER,
  cSetting TEXT COLLATE NOCASE CHECK (length(cSetting) <= 25),
  cLongSetting TEXT COLLATE NOCASE,
  cMatrix TEXT COLLATE NOCASE,
  nFmt INTEGER,
  nIncLabo INTEGER,
  cPicture TEXT COLLATE NOCASE,
  cPictureDefault TEXT COLLATE NOCASE,
  cCatalog TEXT COLLATE NOCASE,
  cComment TEXT COLLATE NOCASE,
  dLength REAL,
  dWidth REAL,
  dHeight REAL,
  dFlashedArea REAL,
  nIP INTEGER CHECK (nIP BETWEEN -32768 AND 32767),
  nFlags INTEGER
) STRICT;

CREATE TABLE hvLamp (
  cSource TEXT COLLATE NOCASE CHECK (length(cSource) <= 15),
  nWattage INTEGER,
  dFlux REAL,
  dLDF REAL,
  nFlags INTEGER DEFAULT 0
) STRICT;

CREATE TABLE hvLDF (
  cSource TEXT COLLATE NOCASE,
  nWattage INTEGER,
  nHours INTEGER,
  dLDF REAL
) STRICT;

CREATE TABLE hvLMF (
  nIP INTEGER CHECK (nIP BETWEEN -32768 AND 32767),
  nPC INTEGER CHECK (nPC BETWEEN -32768 AND 32767),
  nCC INTEGER CHECK (nCC BETWEEN -32768 AND 32767),
  dLMF REAL
) STRICT;

CREATE TABLE hvFmt (
  nID INTEGER,
  cID TEXT COLLATE NOCASE,
  cExtension TEXT COLLATE NOCASE
) STRICT;

CREATE TABLE hvCategory (
  nFlags INTEGER,
  cDescription TEXT COLLATE NOCASE
) STRICT;

CREATE TABLE hvRTable (
  cNumber TEXT COLLATE NOCASE,
  dQo REAL
) STRICT;

CREATE INDEX hvFixture_cMatrix ON hvFixture (cMatrix);
CREATE INDEX hvFixture_identity
  ON hvFixture (cType, cProtector, cReflector, cSource, nWattage, cSetting);
CREATE INDEX hvLamp_key ON hvLamp (cSource, nWattage);
CREATE INDEX hvLDF_key ON hvLDF (cSource, nWattage, nHours);
CREATE INDEX hvLMF_key ON hvLMF (nIP, nPC, nCC);
CREATE INDEX hvRTable_key ON hvRTable (cNumber);

INSERT INTO hvFmt (nID, cID, cExtension) VALUES
  (1, 'MAT', 'mat'), (2, 'INR', ''), (3, 'IES', 'ies'), (4, 'CEN', 'cen'),
  (5, 'CIB', 'cib'), (6, 'EULUM', 'ldt'), (7, 'PHILLUM', 'phl'), (8, 'CIE', 'cie');

INSERT INTO hvCategory (nFlags, cDescription) VALUES
  (1, 'Road'), (2, 'Street'), (4, 'Area'), (8, 'Floodlight'), (16, 'Tunnel'),
  (32, 'Decorative'), (512, 'Withdrawn');

-- A database with every catalogue table but hvRTable.
CREATE TABLE hvFixture (nID INTEGER PRIMARY KEY, nCompetitor INTEGER, cType TEXT, cProtector TEXT,
  cReflector TEXT, cSource TEXT, nWattage INTEGER, cSetting TEXT, cLongSetting TEXT, cMatrix TEXT,
  nFmt INTEGER, nIncLabo INTEGER, cPicture TEXT, cPictureDefault TEXT, cCatalog TEXT, cComment TEXT,
  dLength REAL, dWidth REAL, dHeight REAL, dFlashedArea REAL, nIP INTEGER, nFlags INTEGER);
CREATE TABLE hvLamp (cSource TEXT, nWattage INTEGER, dFlux REAL, dLDF REAL, nFlags INTEGER);
CREATE TABLE hvLDF (cSource TEXT, nWattage INTEGER, nHours INTEGER, dLDF REAL);
CREATE TABLE hvLMF (nIP INTEGER, nPC INTEGER, nCC INTEGER, dLMF REAL);
CREATE TABLE hvFmt (nID INTEGER, cID TEXT, cExtension TEXT);
CREATE TABLE hvCategory (nFlags INTEGER, cDescription TEXT);

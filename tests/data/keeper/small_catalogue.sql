-- A small catalogue for the catalogue manager's tests, run into a new
-- catalogue. Rows go in out of their display order on purpose.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES
  ('SON', 250, 33, 0.9, 0),
  ('CDO', 70, 12.5, 0.8, 0),
  ('SON', 150, 17.5, 0.85, 1);
INSERT INTO hvLDF (cSource, nWattage, nHours, dLDF) VALUES
  ('SON', 150, 8000, 0.9),
  ('CDO', 70, 4000, 0.8);
INSERT INTO hvLMF (nIP, nPC, nCC, dLMF) VALUES
  (3, 1, 2, 0.8),
  (1, 2, 1, 0.9),
  (2, 3, 4, 0.7);
INSERT INTO hvRTable (cNumber, dQo) VALUES ('R1', 0.1), ('C2', 0.07);
-- nID 1..3: the maker's type Alpha, stored out of protector order; nID 4:
-- the maker's Beta; nID 5: a user's Alpha from the version-1 import (no
-- default picture).
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       cPicture, cPictureDefault, cCatalog, dFlashedArea, nIP, nFlags) VALUES
  (0, 'Alpha', 'Glass', 'R1', 'SON', 150, 'S1', 'A00001', 1, 'a.jpg', 'alpha.jpg', 'alpha.pdf', 0.05, 3, 5),
  (0, 'Alpha', 'Clear', 'R1', 'SON', 250, 'S2', 'A00002', 1, 'a.jpg', 'alpha.jpg', 'alpha.pdf', 0.05, 3, 3),
  (0, 'Alpha', 'Frosted', 'R2', 'CDO', 70, 'S1', 'A00003', 1, 'a.jpg', 'alpha.jpg', 'alpha.pdf', 0.04, 2, 0),
  (0, 'Beta', 'Glass', 'R1', 'SON', 150, 'S1', 'B00001', 1, 'b.jpg', 'beta.jpg', '', 0.06, 3, 4),
  (1, 'Alpha', 'Glass', 'R9', 'SON', 150, 'S9', 'U00001', 1, NULL, NULL, NULL, 0.05, 1, 2);

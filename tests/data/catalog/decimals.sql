-- A catalogue whose numbers have decimals, for its readers on a desktop
-- whose decimal mark is a comma: three luminaires of the type Lantern with
-- the sizes and flashed areas below, then 2,400 of the type Mast, each with
-- a flashed area of 0.008, enough rows for a printout that several writers
-- paint at once.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES ('SON-T', 70, 6.125, 0.85, 0);
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, cPicture, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags) VALUES
  (1, 'Lantern', 'Glass', 'R1', 'SON-T', 70, 'S1', 'm1', 3, 0, NULL, 0.008, 0.625, 0.3125, 0.125, 0, 0),
  (1, 'Lantern', 'Clear', 'R1', 'SON-T', 70, 'S2', 'm2', 3, 0, NULL, 0.0125, 1.5, 0.75, 0.2, 0, 0),
  (1, 'Lantern', 'Frosted', 'R1', 'SON-T', 70, 'S3', 'm3', 3, 0, NULL, 0.25, 12.9715, 10.25, 0.8, 0, 0);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2400)
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, cPicture, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags)
  SELECT 1, 'Mast', 'Glass', 'R1', 'SON-T', 70, 'S' || i, 'k' || i, 3, 0, NULL, 0.008, 0.5, 0.25, 0.125, 0, 0 FROM n;

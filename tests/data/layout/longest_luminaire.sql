-- The longest names a catalogue row holds, added to the delivered catalogue:
-- a matrix name, catalogue name and comment of 40 characters and a type of
-- 25 (the longest the catalogue takes), of the isotropic table iso250.
INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage,
                       cSetting, cMatrix, nFmt, nIncLabo, nIP, nFlags, cCatalog, cComment)
VALUES (4040, 0, 'Wwwwwwwwwwwwwwwwwwwwwwwww', 'Wwwwwwwwwwwwwwwwwwwwwwwww', 'Wwwwwwwwwwwwwwwwwwwwwwwww',
        'HST', 100, 'Wwwwwwwwwwwwwwwwwwwwwwwww', 'WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW', 1, 0, 6, 1,
        'Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww', 'Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww');

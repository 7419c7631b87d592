-- An old catalogue kept in a home folder: a thousand luminaires, luminaire i
-- with its IES file mi.ies and its picture pi.jpg, and three more whose
-- pictures are named like a person's own files (a passport, a tax return, a
-- key); these three share the first luminaire's IES file.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, cPicture, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags)
  SELECT 1, 'Road', 'Glass', 'R1', 'SON-T', i, 'S1', 'm' || i, 3, 0, 'p' || i || '.jpg', 1, 1, 1, 1, 0, 0 FROM n;
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, cPicture, cPictureDefault, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags) VALUES
  (1, 'Private', 'Glass', 'R1', 'SON-T', 1, 'S1', 'm1', 3, 0, 'passport.jpg', NULL, 1, 1, 1, 1, 0, 0),
  (1, 'Private', 'Glass', 'R1', 'SON-T', 2, 'S1', 'm1', 3, 0, NULL, 'tax-2025.pdf', 1, 1, 1, 1, 0, 0),
  (1, 'Private', 'Glass', 'R1', 'SON-T', 3, 'S1', 'm1', 3, 0, 'id_rsa', NULL, 1, 1, 1, 1, 0, 0);

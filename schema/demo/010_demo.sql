-- Demo rows: a user, settings, a business unit, a few accounts and about fifty contacts.
-- The demo user's password column stays empty until the sign-on stores its encoded form.
INSERT INTO TA_USUARIOS (Nombre, Sistema, Password, Administrador, UNegocio, email_usuario)
VALUES ('DEMO', 'VORN', '', 1, '   1', 'demo@example.com');

INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES
    ('DATOS', 'NOMBRE', 'Empresa de Demostración S.A.'),
    ('DATOS', 'CUIT', '30-12345678-9'),
    ('DATOS', 'CANTIDADDECIMALES', '2'),
    ('DATOS', 'CFONDO', '16773862'),
    ('DATOS', 'CLETRA', '0'),
    ('DATOS', 'EMAIL_DE', 'contactos@example.com'),
    ('DATOS', 'CALLE', 'Av. de Mayo'),
    ('DATOS', 'NUMERO', '575'),
    ('DATOS', 'LOCALIDAD', 'Monserrat'),
    ('DATOS', 'PROVINCIA', 'Capital Federal');

INSERT INTO v_ta_unidadNegocio (codigo, razon_social, Cuit, PDV)
VALUES ('   1', 'Empresa de Demostración S.A.', '30-12345678-9', '0001');
INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'CAJA 1');

INSERT INTO TA_ESTADOS (Codigo, Descripcion) VALUES
    ('   B', 'Buenos Aires'), ('   C', 'Capital Federal'), ('   X', 'Córdoba'),
    ('   S', 'Santa Fe'), ('   M', 'Mendoza');

INSERT INTO MA_CUENTAS (CODIGO, Descripcion, TIPOVISTA) VALUES
    ('C0001', 'Ferretería El Tornillo', 'CL'),
    ('C0002', 'Almacén Doña Rosa', 'CL'),
    ('P0001', 'Distribuidora Norte S.R.L.', 'PR'),
    ('P0002', 'Papelera Ñandú', 'PR'),
    ('C0003', 'Librería O''Brien', 'CL'),
    ('C0004', 'Panadería La Espiga', 'CL'),
    ('P0003', 'Transportes del Sur S.A.', 'PR');

INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, Localidad, C_Postal,
                          Provincia, Telefono, Celular, email, Cargo, CuentaRel, mailPGCB)
VALUES
    (1, 'María José Núñez', 'Av. Corrientes 1234', 'Capital Federal', '1043', '   C',
     '011 4321-0000', '11 5555-0001', 'mjnunez@example.com', 'Compras', 'C0001', 1),
    (2, 'Jorge Álvarez', 'San Martín 55', 'Rosario', '2000', '   S',
     '0341 421-0000', '341 555-0002', 'jalvarez@example.com', 'Gerente', 'P0001', 0),
    (3, 'Lucía Fernández', 'Belgrano 900', 'Córdoba', '5000', '   X',
     NULL, '351 555-0003', 'lfernandez@example.com', 'Tesorería', '', 0);

INSERT INTO MA_VINCULARI_CUENTAS (IDCONTACTO, CUENTA) VALUES (1, 'C0001'), (2, 'P0001');

INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, Localidad, C_Postal,
                          Provincia, Telefono, email, CuentaRel, mailPGCB)
VALUES
    (4, 'Ana Acosta', 'Rivadavia 100', 'Capital Federal', '1000', '   C', '011 4100-1000', NULL, 'C0001', 1),
    (5, 'Bruno Herrera', 'Mitre 117', 'La Plata', '1900', '   B', '011 4103-1037', 'bherrera@example.com', 'C0002', 0),
    (6, 'Carla Peralta', 'Sarmiento 134', 'Rosario', '2000', '   S', '011 4106-1074', 'cperalta@example.com', 'C0003', 0),
    (7, 'Diego Molina', 'Belgrano 151', 'Córdoba', '5000', '   X', '011 4109-1111', 'dmolina@example.com', '', 1),
    (8, 'Elena Funes', 'San Martín 168', 'Mendoza', '5500', '   M', '011 4112-1148', 'efunes@example.com', 'P0001', 0),
    (9, 'Facundo Navarro', 'Moreno 185', 'Mar del Plata', '7600', '   B', '011 4115-1185', NULL, 'P0002', 0),
    (10, 'Gabriela Vega', 'Alsina 202', 'Capital Federal', '1000', '   C', '011 4118-1222', 'gvega@example.com', 'P0003', 1),
    (11, 'Hernán Domínguez', 'Lavalle 219', 'La Plata', '1900', '   B', '011 4121-1259', 'hdominguez@example.com', '', 0),
    (12, 'Inés Ledesma', 'Urquiza 236', 'Rosario', '2000', '   S', '011 4124-1296', 'iledesma@example.com', 'C0002', 0),
    (13, 'Julián Sosa', 'Güemes 253', 'Córdoba', '5000', '   X', '011 4127-1333', 'jsosa@example.com', 'C0003', 1),
    (14, 'Karina Benítez', 'Rivadavia 270', 'Mendoza', '5500', '   M', '011 4130-1370', NULL, 'C0004', 0),
    (15, 'Leandro Ibáñez', 'Mitre 287', 'Mar del Plata', '7600', '   B', '011 4133-1407', 'libanez@example.com', '', 0),
    (16, 'Marta Quiroga', 'Sarmiento 304', 'Capital Federal', '1000', '   C', '011 4136-1444', 'mquiroga@example.com', 'P0002', 1),
    (17, 'Nicolás Ríos', 'Belgrano 321', 'La Plata', '1900', '   B', '011 4139-1481', 'nrios@example.com', 'P0003', 0),
    (18, 'Olga Giménez', 'San Martín 338', 'Rosario', '2000', '   S', '011 4142-1518', 'ogimenez@example.com', 'C0001', 0),
    (19, 'Pablo Ortiz', 'Moreno 355', 'Córdoba', '5000', '   X', '011 4145-1555', NULL, '', 1),
    (20, 'Rocío Zárate', 'Alsina 372', 'Mendoza', '5500', '   M', '011 4148-1592', 'rzarate@example.com', 'C0003', 0),
    (21, 'Santiago Escobar', 'Lavalle 389', 'Mar del Plata', '7600', '   B', '011 4151-1629', 'sescobar@example.com', 'C0004', 0),
    (22, 'Tamara Medina', 'Urquiza 406', 'Capital Federal', '1000', '   C', '011 4154-1666', 'tmedina@example.com', 'P0001', 1),
    (23, 'Ulises Torres', 'Güemes 423', 'La Plata', '1900', '   B', '011 4157-1703', 'utorres@example.com', '', 0),
    (24, 'Valeria Cabrera', 'Rivadavia 440', 'Rosario', '2000', '   S', '011 4160-1740', NULL, 'P0003', 0),
    (25, 'Walter Juárez', 'Mitre 457', 'Córdoba', '5000', '   X', '011 4163-1777', 'wjuarez@example.com', 'C0001', 1),
    (26, 'Ximena Romero', 'Sarmiento 474', 'Mendoza', '5500', '   M', '011 4166-1814', 'xromero@example.com', 'C0002', 0),
    (27, 'Yamila Acosta', 'Belgrano 491', 'Mar del Plata', '7600', '   B', '011 4169-1851', 'yacosta@example.com', '', 0),
    (28, 'Zulema Herrera', 'San Martín 508', 'Capital Federal', '1000', '   C', '011 4172-1888', 'zherrera@example.com', 'C0004', 1),
    (29, 'Agustín Peralta', 'Moreno 525', 'La Plata', '1900', '   B', '011 4175-1925', NULL, 'P0001', 0),
    (30, 'Belén Molina', 'Alsina 542', 'Rosario', '2000', '   S', '011 4178-1962', 'bmolina@example.com', 'P0002', 0),
    (31, 'Claudio Funes', 'Lavalle 559', 'Córdoba', '5000', '   X', '011 4181-1999', 'cfunes@example.com', '', 1),
    (32, 'Daniela Navarro', 'Urquiza 576', 'Mendoza', '5500', '   M', '011 4184-2036', 'dnavarro@example.com', 'C0001', 0),
    (33, 'Esteban Vega', 'Güemes 593', 'Mar del Plata', '7600', '   B', '011 4187-2073', 'evega@example.com', 'C0002', 0),
    (34, 'Florencia Domínguez', 'Rivadavia 610', 'Capital Federal', '1000', '   C', '011 4190-2110', NULL, 'C0003', 1),
    (35, 'Gustavo Ledesma', 'Mitre 627', 'La Plata', '1900', '   B', '011 4193-2147', 'gledesma@example.com', '', 0),
    (36, 'Helena Sosa', 'Sarmiento 644', 'Rosario', '2000', '   S', '011 4196-2184', 'hsosa@example.com', 'P0001', 0),
    (37, 'Ignacio Benítez', 'Belgrano 661', 'Córdoba', '5000', '   X', '011 4199-2221', 'ibenitez@example.com', 'P0002', 1),
    (38, 'Josefina Ibáñez', 'San Martín 678', 'Mendoza', '5500', '   M', '011 4202-2258', 'jibanez@example.com', 'P0003', 0),
    (39, 'Lorenzo Quiroga', 'Moreno 695', 'Mar del Plata', '7600', '   B', '011 4205-2295', NULL, '', 0),
    (40, 'Micaela Ríos', 'Alsina 712', 'Capital Federal', '1000', '   C', '011 4208-2332', 'mrios@example.com', 'C0002', 1),
    (41, 'Norberto Giménez', 'Lavalle 729', 'La Plata', '1900', '   B', '011 4211-2369', 'ngimenez@example.com', 'C0003', 0),
    (42, 'Paula Ortiz', 'Urquiza 746', 'Rosario', '2000', '   S', '011 4214-2406', 'portiz@example.com', 'C0004', 0),
    (43, 'Ramiro Zárate', 'Güemes 763', 'Córdoba', '5000', '   X', '011 4217-2443', 'rzarate@example.com', '', 1),
    (44, 'Silvina Escobar', 'Rivadavia 780', 'Mendoza', '5500', '   M', '011 4220-2480', NULL, 'P0002', 0),
    (45, 'Tomás Medina', 'Mitre 797', 'Mar del Plata', '7600', '   B', '011 4223-2517', 'tmedina@example.com', 'P0003', 0),
    (46, 'Verónica Torres', 'Sarmiento 814', 'Capital Federal', '1000', '   C', '011 4226-2554', 'vtorres@example.com', 'C0001', 1),
    (47, 'Emilio Cabrera', 'Belgrano 831', 'La Plata', '1900', '   B', '011 4229-2591', 'ecabrera@example.com', '', 0),
    (48, 'Luciana Juárez', 'San Martín 848', 'Rosario', '2000', '   S', '011 4232-2628', 'ljuarez@example.com', 'C0003', 0),
    (49, 'Matías Romero', 'Moreno 865', 'Córdoba', '5000', '   X', '011 4235-2665', NULL, 'C0004', 1),
    (50, 'Natalia Acosta', 'Alsina 882', 'Mendoza', '5500', '   M', '011 4238-2702', 'nacosta@example.com', 'P0001', 0);

INSERT INTO MA_VINCULARI_CUENTAS (IDCONTACTO, CUENTA) VALUES
    (4, 'C0001'), (5, 'C0002'), (6, 'C0003'), (8, 'P0001'), (9, 'P0002'), (10, 'P0003'), (12, 'C0002'), (13, 'C0003'), (14, 'C0004'), (16, 'P0002'), (17, 'P0003'), (18, 'C0001'), (20, 'C0003'), (21, 'C0004'), (22, 'P0001'), (24, 'P0003'), (25, 'C0001'), (26, 'C0002'), (28, 'C0004'), (29, 'P0001'), (30, 'P0002'), (32, 'C0001'), (33, 'C0002'), (34, 'C0003'), (36, 'P0001'), (37, 'P0002'), (38, 'P0003'), (40, 'C0002'), (41, 'C0003'), (42, 'C0004'), (44, 'P0002'), (45, 'P0003'), (46, 'C0001'), (48, 'C0003'), (49, 'C0004'), (50, 'P0001');

-- The accounts' addresses, which the map draws (their provinces are codes of TA_ESTADOS), and
-- a branch of the distributor.
INSERT INTO MA_CUENTASADIC (Codigo, Calle, Numero, CodPostal, Localidad, Provincia, Pais,
                            Contacto, Telefono, Observaciones, Zona)
VALUES
    ('C0001', 'Av. Corrientes', '1234', 'C1043AAZ', 'San Nicolás', '   C', 'Argentina',
     'María José Núñez', '011 4321-0000', NULL, 'Centro'),
    ('C0002', 'Av. Rivadavia', '6250', 'C1406GLQ', 'Caballito', '   C', 'Argentina',
     'Bruno Herrera', '011 4632-1500', 'Entrega por la mañana', 'Oeste'),
    ('C0003', 'Av. Colón', '850', 'X5000EPT', 'Córdoba', '   X', 'Argentina',
     'Carla Peralta', '0351 423-8800', NULL, 'Interior'),
    ('C0004', 'Av. San Martín', '1100', 'M5500AAP', 'Mendoza', '   M', 'Argentina',
     'Karina Benítez', '0261 429-7700', NULL, 'Interior'),
    ('P0001', 'Av. del Libertador', '14500', 'B1640AAT', 'Martínez', '   B', 'Argentina',
     'Jorge Álvarez', '011 4798-2200', NULL, 'Norte'),
    ('P0002', 'Bv. Oroño', '1450', 'S2000DSB', 'Rosario', '   S', 'Argentina',
     'Facundo Navarro', '0341 425-6600', NULL, 'Interior'),
    ('P0003', 'Av. Independencia', '2300', 'B7600DFQ', 'Mar del Plata', '   B', 'Argentina',
     'Gabriela Vega', '0223 491-3300', 'Depósito en el fondo', 'Costa');

INSERT INTO MA_CUENTAS_SUCURSALES (Codigo, Sucursal, Calle, Numero, CodPostal, Localidad,
                                   Provincia, Pais, Contacto, Telefono, Zona)
VALUES ('P0001', '2', 'Av. Mitre', '750', 'B1870CIO', 'Avellaneda', '   B', 'Argentina',
        'Elena Funes', '011 4201-4400', 'Sur');
